#include "windows/parts/pictures.h"

#include <QWidget>
#include <iterator>

namespace {

constexpr qreal kRatios[] = {1.5, 2, 3};

// "star.png" at 1.5 is "star@1.5x.png".
QString AtRatio(const QString& Path, qreal Ratio) {
  QString path = Path;
  return path.insert(path.lastIndexOf('.'), QStringLiteral("@%1x").arg(Ratio));
}

}  // namespace

QImage PictureAt(const QString& Path, qreal Ratio) {
  // A ratio a rounding above one drawn (1.0000001) takes that one.
  constexpr qreal kSlack = 0.01;
  if (Ratio <= 1 + kSlack) return QImage(Path);
  qreal chosen = kRatios[std::size(kRatios) - 1];
  for (const qreal ratio : kRatios) {
    if (ratio + kSlack >= Ratio) {
      chosen = ratio;
      break;
    }
  }
  QImage picture(AtRatio(Path, chosen));
  if (picture.isNull()) return QImage(Path);
  picture.setDevicePixelRatio(chosen);
  return picture;
}

QImage PictureFor(const QString& Path, const QWidget* Window) {
  return PictureAt(Path, Window->devicePixelRatioF());
}
