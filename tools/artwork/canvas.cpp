#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

double ratio = 1;

}  // namespace

void SetRatio(double value) {
  ratio = value;
}

double Ratio() {
  return ratio;
}

QImage Canvas(QSize size, QImage::Format format) {
  QImage image(static_cast<int>(std::lround(size.width() * ratio)),
               static_cast<int>(std::lround(size.height() * ratio)), format);
  image.setDevicePixelRatio(ratio);
  return image;
}

QImage Straight(const QImage& premultiplied) {
  const QImage source = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage straight(source.size(), QImage::Format_ARGB32);
  straight.setDevicePixelRatio(source.devicePixelRatio());
  for (int y = 0; y < source.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(straight.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const int alpha = qAlpha(from[x]);
      const auto channel = [alpha](int value) {
        return alpha == 0 ? 0 : std::min(255, (value * 255 + alpha / 2) / alpha);
      };
      to[x] = qRgba(channel(qRed(from[x])), channel(qGreen(from[x])), channel(qBlue(from[x])),
                    alpha);
    }
  }
  return straight;
}

}  // namespace artwork
