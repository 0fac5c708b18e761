// The main window's picture, which is also its mask: pure white outside the star.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace artwork {

// 210 x 210, 24-bit RGB without alpha; no pixel inside the figure is pure white.
QImage RenderStarPicture();

// What is wrong with a star picture for the main window: a wrong size or format, or a control
// of the window standing on a white (cut-away) pixel. Empty when it is fit for use.
QStringList CheckStarPicture(const QImage& picture);

}  // namespace artwork
