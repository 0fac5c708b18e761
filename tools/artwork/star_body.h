// The star's body and its display glass, shared by the window picture and the emblems.
// Both draw in the window picture's coordinates (210 x 210).
#pragma once

#include <QPainter>
#include <QRectF>

namespace artwork {

// Bevelled rim, domed face, an accent groove and the outer line of OutlineWidth.
void DrawStarBody(QPainter& painter, double outlineWidth);

// The dark display sunk into the middle of the face.
void DrawDisplayGlass(QPainter& painter);

// The star with a disc in its middle, scaled into Box: the icon and the logo's figure.
void DrawEmblem(QPainter& painter, const QRectF& box);

}  // namespace artwork
