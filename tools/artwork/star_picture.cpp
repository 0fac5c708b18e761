#include "star_picture.h"

#include <QLinearGradient>
#include <QPainter>

#include "palette.h"
#include "star_body.h"
#include "star_geometry.h"

namespace artwork {

namespace {

constexpr QRgb kWhite = 0xffffffu;
constexpr QRgb kNearlyWhite = 0xfefefeu;

// A shallow round recess under each button on the metal.
void DrawMetalSocket(QPainter& painter, const QRectF& place) {
  const QPointF centre = place.center();
  QLinearGradient lip(centre - QPointF(8, 8), centre + QPointF(8, 8));
  lip.setColorAt(0, QColor(0x7d, 0x89, 0x97));
  lip.setColorAt(1, QColor(0xf6, 0xf8, 0xfa));
  painter.setPen(Qt::NoPen);
  painter.setBrush(lip);
  painter.drawEllipse(centre, 11, 11);
  QLinearGradient floor(centre - QPointF(0, 10), centre + QPointF(0, 10));
  floor.setColorAt(0, QColor(0xbd, 0xc6, 0xd0));
  floor.setColorAt(1, QColor(0xdb, 0xe1, 0xe8));
  painter.setBrush(floor);
  painter.drawEllipse(centre, 9.6, 9.6);
}

// A slightly raised key under each button on the display.
void DrawDisplaySocket(QPainter& painter, const QRectF& place) {
  const QRectF key = place.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(0x0c, 0x12, 0x19), 1));
  QLinearGradient face(key.topLeft(), key.bottomLeft());
  face.setColorAt(0, QColor(0x33, 0x42, 0x53));
  face.setColorAt(1, QColor(0x24, 0x30, 0x3e));
  painter.setBrush(face);
  painter.drawRoundedRect(key, 4, 4);
  painter.setPen(QPen(QColor(0x4b, 0x5d, 0x72), 1));
  painter.drawLine(key.topLeft() + QPointF(3.5, 1), key.topRight() + QPointF(-3.5, 1));
}

// Which pixels belong to the figure: at least half covered by the outline.
QImage FigureCoverage() {
  QImage coverage(kStarSize, kStarSize, QImage::Format_Grayscale8);
  coverage.fill(0);
  QPainter painter(&coverage);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(StarOutline(), Qt::white);
  return coverage;
}

}  // namespace

QImage RenderStarPicture() {
  QImage canvas(kStarSize, kStarSize, QImage::Format_RGB32);
  canvas.fill(kOutline);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawStarBody(painter, 1.6);
    for (const Control& control : Controls()) {
      if (control.kind == Control::Kind::MetalButton) DrawMetalSocket(painter, control.rect);
    }
    DrawDisplayGlass(painter);
    // Between the time and the track number.
    painter.setPen(QPen(QColor(0x3d, 0x4f, 0x63), 1));
    painter.drawLine(QPointF(105, 81), QPointF(105, 92));
    for (const Control& control : Controls()) {
      if (control.kind == Control::Kind::DisplayButton) DrawDisplaySocket(painter, control.rect);
    }
  }
  const QImage coverage = FigureCoverage();
  for (int y = 0; y < kStarSize; ++y) {
    for (int x = 0; x < kStarSize; ++x) {
      const QRgb colour = canvas.pixel(x, y) & 0xffffffu;
      if (coverage.pixelColor(x, y).value() < 128) {
        canvas.setPixel(x, y, kWhite);
      } else if (colour == kWhite) {
        canvas.setPixel(x, y, kNearlyWhite);
      }
    }
  }
  return canvas.convertToFormat(QImage::Format_RGB888);
}

QStringList CheckStarPicture(const QImage& picture) {
  QStringList faults;
  if (picture.size() != QSize(kStarSize, kStarSize)) {
    faults << QStringLiteral("the star is %1 x %2, not 210 x 210")
                  .arg(picture.width())
                  .arg(picture.height());
    return faults;
  }
  if (picture.hasAlphaChannel()) faults << QStringLiteral("the star has an alpha channel");
  for (const Control& control : Controls()) {
    int cut = 0;
    for (int y = control.rect.top(); y <= control.rect.bottom(); ++y) {
      for (int x = control.rect.left(); x <= control.rect.right(); ++x) {
        if ((picture.pixel(x, y) & 0xffffffu) == kWhite) ++cut;
      }
    }
    if (cut > 0) {
      faults << QStringLiteral("%1 stands on %2 white pixels").arg(control.name).arg(cut);
    }
  }
  return faults;
}

}  // namespace artwork
