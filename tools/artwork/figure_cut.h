// Cutting a window picture to its figure: its alpha is how much of each pixel the figure
// covers, so a compositor blends the smoothed edge into the desktop; the window's mask is
// every pixel covered at least half.
#pragma once

#include <QImage>
#include <QPainterPath>

namespace artwork {

// The alpha below which a pixel is outside the window's mask.
inline constexpr int kMaskAlpha = 128;

// Canvas with the alpha of Figure's coverage, at the canvas's pixel ratio (32-bit ARGB).
QImage CutToFigure(const QImage& canvas, const QPainterPath& figure);

}  // namespace artwork
