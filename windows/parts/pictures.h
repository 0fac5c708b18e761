// The artwork at a screen's device pixel ratio. The build draws every picture at the ratios
// 1, 1.5, 2 and 3 (NAME.png, NAME@1.5x.png, NAME@2x.png, NAME@3x.png); a window takes the one
// nearest above its screen's ratio, so the drawing (and the mask made from it) meets the
// screen's pixels instead of being a 1x picture scaled up.
//
// Every picture is read as the PNG it is. Qt, told nothing, asks each image plug-in installed
// whether it reads the file, loading them all (the SVG one with Qt SVG behind it): a fifth of
// the program's start.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class QWidget;

// The picture Path (the 1x one, ":/images/star.png") drawn for Ratio, with its device pixel
// ratio set; the 1x picture where no other was drawn.
QImage PictureAt(const QString& Path, qreal Ratio);

// The same for the screen Window is on (or will be shown on).
QImage PictureFor(const QString& Path, const QWidget* Window);

// An icon of the picture at 1x and at the screen's ratio.
QIcon PictureIcon(const QString& Path);

// Gives each button and label inside Form (made by its .ui) the picture its "picture"
// property names: as its icon, or as its pixmap.
void SetPictures(QWidget* Form);
