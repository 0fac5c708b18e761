/*
 * Holds one ratio for the whole process, so SetRatio must come before the Canvas calls it is meant
 * for.
 */
#include "canvas.h"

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
  // Halves round up: 173 at ratio 1.5 is 259.5, giving 260 pixels.
  QImage image(static_cast<int>(std::lround(size.width() * ratio)),
               static_cast<int>(std::lround(size.height() * ratio)), format);
  image.setDevicePixelRatio(ratio);
  return image;
}

}  // namespace artwork
