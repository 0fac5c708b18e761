// The pixel ratio every picture is drawn at: 1 for the committed pictures, 1.5, 2 or 3 for the
// sharper copies the build draws for screens of that device pixel ratio. A canvas has the
// picture's size in logical pixels times the ratio, and paints in logical coordinates.
#pragma once

#include <QImage>
#include <QSize>

namespace artwork {

void SetRatio(double ratio);
double Ratio();

// A picture of Size logical pixels at Ratio(), in Format, not yet filled.
QImage Canvas(QSize size, QImage::Format format);

}  // namespace artwork
