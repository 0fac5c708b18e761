#include "star_body.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "star_geometry.h"

namespace artwork {

namespace {

QPainterPath Inset(const QPainterPath& outline, double width) {
  QPainterPathStroker band;
  band.setWidth(2 * width);
  band.setJoinStyle(Qt::RoundJoin);
  return outline.subtracted(band.createStroke(outline));
}

QColor WithAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

// Light on a disc's surface between angles From and To (degrees, counter-clockwise from three
// o'clock), fading from Colour in the middle to nothing at both edges: wedges of the circle
// (Radius about Centre), each narrower than the last, laid over each other. Solid fills only,
// so the scalable icon needs nothing that SVG lacks.
void DrawGlint(QPainter& painter, const QPointF& centre, double radius, double from, double to,
               QColor colour) {
  constexpr int kLayers = 16;
  const double middle = (from + to) / 2;
  const double halfWidth = (to - from) / 2;
  // Layered kLayers times, the middle reaches the colour's own opacity.
  colour.setAlphaF(1 - std::pow(1 - colour.alphaF(), 1.0 / kLayers));
  const QRectF circle(centre - QPointF(radius, radius), centre + QPointF(radius, radius));
  for (int layer = 0; layer < kLayers; ++layer) {
    const double half = halfWidth * (kLayers - layer) / kLayers;
    QPainterPath wedge(centre);
    wedge.arcTo(circle, middle - half, 2 * half);
    wedge.closeSubpath();
    painter.fillPath(wedge, colour);
  }
}

}  // namespace

void DrawMetalBody(QPainter& painter, const QPainterPath& outline, double outlineWidth,
                   const QLineF& light, const QPointF& domeCentre, double domeRadius) {
  QLinearGradient rim(light.p1(), light.p2());
  rim.setColorAt(0, kRimLight);
  rim.setColorAt(1, kRimDark);
  painter.fillPath(outline, rim);

  QRadialGradient dome(domeCentre, domeRadius);
  dome.setColorAt(0, kFaceHigh);
  dome.setColorAt(0.45, kFaceMid);
  dome.setColorAt(1, kFaceLow);
  painter.fillPath(Inset(outline, 4.5), dome);

  // A groove inside the rim that catches the light on its lower edge.
  const QPainterPath groove = Inset(outline, 11);
  painter.strokePath(groove.translated(0.6, 0.6), QPen(WithAlpha(Qt::white, 120), 1));
  painter.strokePath(groove, QPen(WithAlpha(kAccent, 150), 1));

  painter.strokePath(outline, QPen(kOutline, outlineWidth));
}

void DrawStarBody(QPainter& painter, double outlineWidth) {
  DrawMetalBody(painter, StarOutline(), outlineWidth, QLineF(20, 20, 190, 190), QPointF(82, 72),
                150);
}

void DrawGlass(QPainter& painter, const QRectF& glass, double radius) {
  QLinearGradient lip(glass.topLeft(), glass.bottomLeft());
  lip.setColorAt(0, QColor(0x6a, 0x76, 0x84));
  lip.setColorAt(1, QColor(0xf4, 0xf7, 0xfa));
  painter.setPen(Qt::NoPen);
  painter.setBrush(lip);
  painter.drawRoundedRect(glass.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);

  QLinearGradient depth(glass.topLeft(), glass.bottomLeft());
  depth.setColorAt(0, kDisplayTop);
  depth.setColorAt(1, kDisplayBottom);
  painter.setBrush(depth);
  painter.drawRoundedRect(glass, radius, radius);

  // A faint reflection across the upper part of the glass.
  QPainterPath glassPath;
  glassPath.addRoundedRect(glass, radius, radius);
  QPainterPath sheen;
  sheen.addEllipse(QRectF(glass.left() - 30, glass.top() - 46, glass.width() + 60, 62));
  QLinearGradient shine(glass.topLeft(), glass.topLeft() + QPointF(0, 16));
  shine.setColorAt(0, WithAlpha(Qt::white, 34));
  shine.setColorAt(1, WithAlpha(Qt::white, 6));
  painter.fillPath(glassPath.intersected(sheen), shine);
}

void DrawDisplayGlass(QPainter& painter) {
  DrawGlass(painter, DisplayRect(), kDisplayRadius);
}

// A shallow round recess under each button on the metal.
void DrawMetalSocket(QPainter& painter, const QRectF& place) {
  const QPointF centre = place.center();
  QLinearGradient lip(centre - QPointF(8, 8), centre + QPointF(8, 8));
  lip.setColorAt(0, QColor(0x7d, 0x89, 0x97));
  lip.setColorAt(1, QColor(0xf6, 0xf8, 0xfa));
  painter.setPen(Qt::NoPen);
  painter.setBrush(lip);
  painter.drawEllipse(centre, 11, 11);
  QLinearGradient floor(centre - QPointF(0, 10), centre + QPointF(0, 10));
  floor.setColorAt(0, QColor(0xbd, 0xc6, 0xd0));
  floor.setColorAt(1, QColor(0xdb, 0xe1, 0xe8));
  painter.setBrush(floor);
  painter.drawEllipse(centre, 9.6, 9.6);
}

// A slightly raised key under each button on the display.
void DrawDisplaySocket(QPainter& painter, const QRectF& place) {
  const QRectF key = place.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(0x0c, 0x12, 0x19), 1));
  QLinearGradient face(key.topLeft(), key.bottomLeft());
  face.setColorAt(0, QColor(0x33, 0x42, 0x53));
  face.setColorAt(1, QColor(0x24, 0x30, 0x3e));
  painter.setBrush(face);
  painter.drawRoundedRect(key, 4, 4);
  painter.setPen(QPen(QColor(0x4b, 0x5d, 0x72), 1));
  painter.drawLine(key.topLeft() + QPointF(3.5, 1), key.topRight() + QPointF(-3.5, 1));
}

void DrawEmblem(QPainter& painter, const QRectF& box) {
  painter.save();
  painter.translate(box.topLeft());
  const double scale = box.width() / kStarSize;
  painter.scale(scale, box.height() / kStarSize);
  // At icon sizes the outer line must still be a pixel wide.
  DrawStarBody(painter, std::max(1.6, 1.0 / scale));

  // A dark disc set into the face, catching a rainbow of light like a CD.
  const QPointF centre(kStarSize / 2.0, kStarSize / 2.0);
  QLinearGradient lip(centre - QPointF(0, 46), centre + QPointF(0, 46));
  lip.setColorAt(0, QColor(0x6a, 0x76, 0x84));
  lip.setColorAt(1, QColor(0xf4, 0xf7, 0xfa));
  painter.setPen(Qt::NoPen);
  painter.setBrush(lip);
  painter.drawEllipse(centre, 46, 46);
  QLinearGradient depth(centre - QPointF(0, 43), centre + QPointF(0, 43));
  depth.setColorAt(0, kDisplayTop);
  depth.setColorAt(1, kDisplayBottom);
  painter.setBrush(depth);
  painter.drawEllipse(centre, 43, 43);
  // Two glints of light on the disc's surface.
  DrawGlint(painter, centre, 38, 60, 150, WithAlpha(kAccent, 170));
  DrawGlint(painter, centre, 38, 240, 330, WithAlpha(kDisplayInk, 110));
  painter.setBrush(depth);
  painter.drawEllipse(centre, 17, 17);
  painter.setBrush(kFaceMid);
  painter.setPen(QPen(kOutline, std::max(2.0, 0.6 / scale)));
  painter.drawEllipse(centre, 8, 8);
  painter.restore();
}

}  // namespace artwork
