// The main window's picture, which is also its mask: transparent outside the star.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace artwork {

// 210 x 210 logical pixels at the drawing's ratio, with the star's coverage as alpha.
QImage RenderStarPicture();

// What is wrong with a star picture for the main window: a wrong size or format, or a control
// of the window standing on a pixel outside the mask. Empty when it is fit for use.
QStringList CheckStarPicture(const QImage& picture);

}  // namespace artwork
