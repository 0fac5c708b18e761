/*
 * Picks, for a screen's pixel ratio, the drawing of a picture to load, and hands it to widgets as
 * icon or pixmap. SetPictures walks a form's children and reads each one's path from a property;
 * both kinds of widget end in PictureAt, which falls back to the 1x file.
 */
#include "windows/parts/pictures.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <iterator>

namespace {

constexpr qreal kRatios[] = {1.5, 2, 3};

// "star.png" at 1.5 is "star@1.5x.png".
QString AtRatio(const QString& Path, qreal Ratio) {
  QString path = Path;
  return path.insert(path.lastIndexOf('.'), QStringLiteral("@%1x").arg(Ratio));
}

QImage ReadPng(const QString& Path) {
  QImageReader reader(Path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QImage PictureAt(const QString& Path, qreal Ratio) {
  // A ratio a rounding above one drawn (1.0000001) takes that one; a resource named without
  // ".png" (":/BMPPLAY") has the 1x picture only.
  constexpr qreal kSlack = 0.01;
  if (Ratio <= 1 + kSlack || !Path.contains('.')) return ReadPng(Path);
  // Stands for ratios above 3. Otherwise the first one large enough wins: 1.25 takes 1.5, and
  // 2.005 still takes 2 thanks to the slack.
  qreal chosen = kRatios[std::size(kRatios) - 1];
  for (const qreal ratio : kRatios) {
    if (ratio + kSlack >= Ratio) {
      chosen = ratio;
      break;
    }
  }
  QImage picture = ReadPng(AtRatio(Path, chosen));
  if (picture.isNull()) return ReadPng(Path);
  // Keeps the size on screen: 200 pixels at ratio 2 cover 100 logical ones.
  picture.setDevicePixelRatio(chosen);
  return picture;
}

QImage PictureFor(const QString& Path, const QWidget* Window) {
  return PictureAt(Path, Window->devicePixelRatioF());
}

QIcon PictureIcon(const QString& Path) {
  QIcon icon(QPixmap::fromImage(ReadPng(Path)));
  // No window is given here, so the application's ratio is used, which is the highest among its
  // screens.
  const qreal ratio = qGuiApp->devicePixelRatio();
  if (ratio > 1) icon.addPixmap(QPixmap::fromImage(PictureAt(Path, ratio)));
  return icon;
}

void SetPictures(QWidget* Form) {
  for (QWidget* control : Form->findChildren<QWidget*>()) {
    const QString path = control->property("picture").toString();
    if (path.isEmpty()) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setIcon(PictureIcon(path));
    if (auto* label = qobject_cast<QLabel*>(control))
      label->setPixmap(QPixmap::fromImage(PictureFor(path, label)));
  }
}
