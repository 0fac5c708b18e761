// Cutting a window picture to its figure: pure white outside, which the window's mask leaves
// out, and never pure white inside.
#pragma once

#include <QImage>
#include <QPainterPath>

namespace artwork {

// Every pixel of Canvas less than half covered by Figure becomes pure white; a pure white
// pixel inside becomes nearly white, so it stays part of the window. 24-bit RGB without alpha.
QImage CutToFigure(const QImage& canvas, const QPainterPath& figure);

}  // namespace artwork
