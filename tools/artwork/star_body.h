// The star's body and its display glass, shared by the window picture and the emblems.
// Both draw in the window picture's coordinates (210 x 210).
#pragma once

#include <QLineF>
#include <QPainter>
#include <QRectF>

namespace artwork {

// Bevelled rim lit along Light, a face domed round DomeCentre, an accent groove and the outer
// line of OutlineWidth, in the shape of Outline.
void DrawMetalBody(QPainter& painter, const QPainterPath& outline, double outlineWidth,
                   const QLineF& light, const QPointF& domeCentre, double domeRadius);

// The star's body: DrawMetalBody in the star's outline.
void DrawStarBody(QPainter& painter, double outlineWidth);

// The dark display sunk into the middle of the face.
void DrawDisplayGlass(QPainter& painter);

// A dark glass sunk into the metal with a lip around it, in any place (the side panels' too).
void DrawGlass(QPainter& painter, const QRectF& glass, double radius);

// A shallow round recess under a 16 x 16 button on the metal.
void DrawMetalSocket(QPainter& painter, const QRectF& place);

// A slightly raised key under a 16 x 16 button on a display glass.
void DrawDisplaySocket(QPainter& painter, const QRectF& place);

// The star with a disc in its middle, scaled into Box: the icon and the logo's figure.
void DrawEmblem(QPainter& painter, const QRectF& box);

}  // namespace artwork
