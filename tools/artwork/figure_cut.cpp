/*
 * Paints the figure in white on a black grayscale canvas and copies each gray value into the alpha
 * of the matching pixel. The canvas must have been made at the current Ratio(), or the two pixel
 * grids differ.
 */
#include "figure_cut.h"

#include <QPainter>

#include "canvas.h"

namespace artwork {

QImage CutToFigure(const QImage& canvas, const QPainterPath& figure) {
  QImage coverage = Canvas(canvas.deviceIndependentSize().toSize(), QImage::Format_Grayscale8);
  coverage.fill(0);
  {
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(figure, Qt::white);
  }
  // Straight alpha lets the alpha byte be replaced without rescaling the colour.
  QImage cut = canvas.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < cut.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(cut.scanLine(y));
    const uchar* covered = coverage.constScanLine(y);
    for (int x = 0; x < cut.width(); ++x)
      line[x] = (line[x] & RGB_MASK) | (static_cast<QRgb>(covered[x]) << 24);
  }
  return cut;
}

}  // namespace artwork
