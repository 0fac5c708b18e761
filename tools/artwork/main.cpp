// velora-artwork: draws the program's pictures, checks the committed ones, or shows how they
// look together on the main window.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>

#include "brand.h"
#include "canvas.h"
#include "catalog.h"
#include "lettering.h"
#include "preview.h"
#include "star_picture.h"

namespace {

using artwork::Artwork;

constexpr char kUsage[] =
    "usage: velora-artwork DIR            write the pictures into DIR\n"
    "       velora-artwork --ratio R DIR  the same drawn at device pixel ratio R (1.5, 2, 3)\n"
    "                                     as NAME@Rx.png\n"
    "       velora-artwork --check DIR    fail unless DIR holds exactly the pictures drawn now\n"
    "       velora-artwork --preview FILE the main window's face, three times its size\n"
    "       velora-artwork --icons DIR    the program icon as an icon theme's folders under DIR\n";

// The sizes the desktops ask an application icon in, besides the scalable one.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

void Report(const QString& line) {
  // The temporary stream flushes when the statement ends, so each line is out before the next one.
  QTextStream(stderr) << line << '\n';
}

// The pictures of Dir that the generator does not make: left over, or edited in by hand.
QStringList StrangersIn(const QDir& dir) {
  // Only PNG files directly in the folder count; other files and subfolders are ignored.
  QStringList strangers = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
  for (const Artwork& artwork : artwork::Catalog())
    strangers.removeAll(artwork.file);
  return strangers;
}

// How many pixels differ, or -1 when the sizes differ. They are compared premultiplied, as
// they were drawn: a PNG keeps straight alpha, and Qt's conversion to it takes a SIMD path
// chosen by the processor, whose roundings differ by one in the colour of some translucent
// pixels; premultiplied again, every path gives the pixel that was drawn.
qint64 DifferingPixels(const QImage& drawn, const QImage& committed) {
  if (drawn.size() != committed.size()) return -1;
  const QImage a = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = committed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
    }
  }
  return differing;
}

// Collects every fault instead of stopping at the first, so one run lists all the pictures that
// need attention.
QStringList Check(const QDir& dir) {
  QStringList faults;
  for (const Artwork& artwork : artwork::Catalog()) {
    const QString path = dir.filePath(artwork.file);
    const QImage committed(path);
    // QImage is null both when the file is absent and when it cannot be decoded. There is then
    // nothing to compare, so the picture is not drawn.
    if (committed.isNull()) {
      faults << QStringLiteral("%1: missing or unreadable").arg(path);
      continue;
    }
    if (artwork.file == artwork::kStarFile) {
      // The star's own rules are tested on the committed file, apart from the comparison with a
      // fresh drawing that follows.
      for (const QString& fault : artwork::CheckStarPicture(committed)) {
        faults << QStringLiteral("%1: %2").arg(path, fault);
      }
    }
    const qint64 differing = DifferingPixels(artwork.render(), committed);
    if (differing < 0) {
      faults << QStringLiteral("%1: a different size from the one drawn now").arg(path);
    } else if (differing > 0) {
      faults << QStringLiteral("%1: %2 pixels differ from the ones drawn now")
                    .arg(path)
                    .arg(differing);
    }
  }
  for (const QString& stranger : StrangersIn(dir)) {
    faults << QStringLiteral("%1: not drawn by velora-artwork").arg(dir.filePath(stranger));
  }
  return faults;
}

// NAME.png at ratio 1, NAME@1.5x.png at 1.5: the names the windows look for.
QString AtRatio(const QString& file, double ratio) {
  if (ratio == 1) return file;
  QString name = file;
  return name.insert(name.lastIndexOf('.'), QStringLiteral("@%1x").arg(ratio));
}

QStringList Write(const QDir& dir) {
  QStringList faults;
  for (const Artwork& artwork : artwork::Catalog()) {
    const QImage picture = artwork.render();
    if (artwork.file == artwork::kStarFile && artwork::Ratio() == 1)
      faults << artwork::CheckStarPicture(picture);
    const QString file = dir.filePath(AtRatio(artwork.file, artwork::Ratio()));
    if (!picture.save(file, "PNG")) faults << QStringLiteral("%1: cannot be written").arg(file);
  }
  return faults;
}

// DIR/NxN/apps/velora.png for each size, and DIR/scalable/apps/velora.svg.
QStringList WriteIcons(const QDir& dir) {
  QStringList faults;
  // Makes the folder if need be and returns it even on failure; saving into it then fails too and
  // adds a second fault.
  const auto folder = [&](const QString& name) {
    const QString path = dir.filePath(name + QStringLiteral("/apps"));
    // mkpath also succeeds when the folder is already there, so the icons can be written again
    // over old ones.
    if (!QDir().mkpath(path)) faults << path + ": cannot be made";
    return QDir(path);
  };
  for (const int size : kIconSizes) {
    // Both places take the same number: 48 gives "48x48".
    const QString file = folder(QStringLiteral("%1x%1").arg(size)).filePath("velora.png");
    if (!artwork::ProgramIcon(size).save(file, "PNG")) faults << file + ": cannot be written";
  }
  const QString svg = folder(QStringLiteral("scalable")).filePath("velora.svg");
  // 256 is only the nominal size, as the drawing is made of vectors.
  if (!artwork::WriteScalableProgramIcon(svg, 256)) faults << svg + ": cannot be written";
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs no screen; the fonts come from the font files.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  if (arguments.size() == 3 && arguments[0] == QStringLiteral("--ratio")) {
    bool number = false;
    const double ratio = arguments[1].toDouble(&number);
    if (!number || !(ratio == 1.5 || ratio == 2 || ratio == 3)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    artwork::SetRatio(ratio);
    arguments = arguments.mid(2);
  }
  const bool check = arguments.size() == 2 && arguments[0] == QStringLiteral("--check");
  const bool preview = arguments.size() == 2 && arguments[0] == QStringLiteral("--preview");
  const bool icons = arguments.size() == 2 && arguments[0] == QStringLiteral("--icons");
  if (!(arguments.size() == 1 && !arguments[0].startsWith('-')) && !check && !preview && !icons) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The icon has no lettering; everything else needs the font.
  if (!icons && !artwork::LetteringFontAvailable()) {
    Report(QStringLiteral("Liberation Sans is not installed (Debian: fonts-liberation2)"));
    return 1;
  }
  const QString target = arguments.last();
  QStringList faults;
  if (preview) {
    if (!artwork::Preview().save(target, "PNG")) faults << target + ": cannot be written";
  } else if (icons) {
    faults = WriteIcons(QDir(target));
  } else if (!QDir(target).exists()) {
    faults << target + ": no such folder";
  } else {
    faults = check ? Check(QDir(target)) : Write(QDir(target));
  }
  for (const QString& fault : faults)
    Report(fault);
  if (check && !faults.isEmpty()) {
    Report(QStringLiteral("Regenerate with: velora-artwork %1").arg(target));
  }
  return faults.isEmpty() ? 0 : 1;
}
