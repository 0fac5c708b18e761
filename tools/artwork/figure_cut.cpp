/*
 * Draws the figure as a grey coverage map, then walks the canvas pixel by pixel and uses the map
 * to decide which pixels turn white.
 */
#include "figure_cut.h"

#include <QPainter>

namespace artwork {

namespace {

constexpr QRgb kWhite = 0xffffffu;
constexpr QRgb kNearlyWhite = 0xfefefeu;

}  // namespace

QImage CutToFigure(const QImage& canvas, const QPainterPath& figure) {
  QImage coverage(canvas.size(), QImage::Format_Grayscale8);
  coverage.fill(0);
  {
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(figure, Qt::white);
  }
  QImage cut = canvas.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < cut.height(); ++y) {
    for (int x = 0; x < cut.width(); ++x) {
      // pixel() returns an opaque alpha byte as well, which would defeat the comparison with
      // kWhite.
      const QRgb colour = cut.pixel(x, y) & 0xffffffu;
      // Coverage 127 is outside, 128 inside.
      if (coverage.pixelColor(x, y).value() < 128) {
        cut.setPixel(x, y, kWhite);
      } else if (colour == kWhite) {
        cut.setPixel(x, y, kNearlyWhite);
      }
    }
  }
  return cut.convertToFormat(QImage::Format_RGB888);
}

}  // namespace artwork
