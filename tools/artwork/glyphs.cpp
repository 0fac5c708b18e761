/*
 * Builds each symbol as a vector path in logical pixels, y pointing down, and turns it into a
 * small picture. The drawing functions combine boxes, polygons, strokes, arrowheads and lists,
 * then hand the path to Glyph or Mark, which fix the size, or straight to Render. Render takes a
 * canvas at the current Ratio(), paints the path in the colour its Ink selects and returns
 * straight-alpha ARGB. VeloraCaption paints its own canvas because it needs two colours.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "canvas.h"
#include "lettering.h"
#include "palette.h"

namespace artwork {

namespace {

enum class Ink {
  Metal,    // dark, pressed into the metal: a light edge below it
  Display,  // light, on the dark display
  Menu,     // dark, on a menu
};

QPainterPath Polygon(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  path.addPolygon(QPolygonF(corners));
  path.closeSubpath();
  return path;
}

QPainterPath Box(double x, double y, double width, double height) {
  QPainterPath path;
  path.addRect(x, y, width, height);
  return path;
}

QPainterPath Stroke(const QPainterPath& line, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  // Flat caps end the stroke exactly where the line ends, so an arrowhead set there is not blunted
  // by a cap reaching into it.
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(line);
}

// An arrowhead whose tip lies Length ahead of Base in the direction of Travel (radians, screen
// coordinates).
QPainterPath Arrowhead(QPointF base, double travel, double length) {
  const QPointF ahead(std::cos(travel), std::sin(travel));
  const QPointF side(-ahead.y(), ahead.x());
  // The base is 1.7 times as wide as the head is long. Base (8, 3), travel 0 and length 2.2 give
  // the tip (10.2, 3) and corners at y 4.87 and 1.13.
  return Polygon({base + ahead * length, base + side * length * 0.85, base - side * length * 0.85});
}

// Two arcs chasing each other round Centre, each ending in an arrowhead: repeat.
QPainterPath Loop(QPointF centre, double radius, double width, double head) {
  QPainterPath shape;
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  // The arcs cover 20 to 145 and 200 to 325 degrees, which leaves two gaps of 55 degrees for the
  // arrowheads.
  for (double start : {20.0, 200.0}) {
    constexpr double kSweep = 125;
    QPainterPath arc;
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, kSweep);
    shape = shape.united(Stroke(arc, width));
    // Qt's angles run counter-clockwise with y up; the arc ends travelling that way.
    const double end = (start + kSweep) * std::numbers::pi / 180;
    // The sine is negated because the angle is measured with y up and the point is in screen
    // coordinates.
    const QPointF tip = centre + QPointF(std::cos(end), -std::sin(end)) * radius;
    // Counter-clockwise travel is the end angle plus 90 degrees with y up, and negating that sum
    // gives the screen angle. The first arc ends at 145, upper left, so its head points down and
    // to the left.
    shape = shape.united(Arrowhead(tip, -end - std::numbers::pi / 2, head));
  }
  return shape;
}

// Bullets and lines of a list.
QPainterPath List(double size, bool squareBullets) {
  // All three rows scale with the picture, but bullet size and line thickness do not. At size 16
  // the rows lie at y 4.48, 8 and 11.52, and the lines run from x 6.6 to 13.44.
  const double step = size * 0.22;
  const double left = size * 0.2;
  QPainterPath shape;
  for (int row = -1; row <= 1; ++row) {
    const double y = size / 2 + row * step;
    if (squareBullets) {
      shape.addRect(left - 1, y - 1, 2, 2);
    } else {
      shape.addEllipse(QPointF(left, y), 1.1, 1.1);
    }
    shape.addRect(left + 3.4, y - 0.55, size * 0.84 - left - 3.4, 1.1);
  }
  return shape;
}

QColor Colour(Ink ink) {
  return ink == Ink::Display ? kDisplayInk : kInk;
}

// Fills Shape with a thin round-joined edge of the same colour, which softens its corners.
void Paint(QPainter& painter, const QPainterPath& shape, const QColor& colour) {
  // The pen is centred on the outline, so a painted shape comes out 0.4 larger on each side than
  // its path.
  painter.setPen(QPen(colour, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(colour);
  painter.drawPath(shape);
}

QImage Render(QSize size, const QPainterPath& shape, Ink ink) {
  QImage image = Canvas(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The light copy must be painted first: the dark shape then covers all of it but the strip
  // showing underneath.
  if (ink == Ink::Metal) Paint(painter, shape.translated(0, 0.9), QColor(255, 255, 255, 150));
  Paint(painter, shape, Colour(ink));
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Glyph(const QPainterPath& shape, Ink ink = Ink::Metal) {
  return Render(QSize(16, 16), shape, ink);
}

QImage Mark(const QPainterPath& shape) {
  return Render(QSize(12, 12), shape, Ink::Menu);
}

}  // namespace

QImage PlayGlyph() {
  return Glyph(Polygon({{5.5, 3.8}, {12.4, 8}, {5.5, 12.2}}));
}

QImage StopGlyph() {
  QPainterPath square;
  square.addRoundedRect(QRectF(4.6, 4.6, 6.8, 6.8), 1, 1);
  return Glyph(square);
}

QImage ReverseGlyph() {
  return Glyph(Polygon({{7.6, 4.2}, {7.6, 11.8}, {2.2, 8}})
                   .united(Polygon({{13.6, 4.2}, {13.6, 11.8}, {8.2, 8}})));
}

QImage FastGlyph() {
  return Glyph(Polygon({{2.4, 4.2}, {2.4, 11.8}, {7.8, 8}})
                   .united(Polygon({{8.4, 4.2}, {8.4, 11.8}, {13.8, 8}})));
}

QImage NextGlyph() {
  return Glyph(Polygon({{3.6, 4.2}, {3.6, 11.8}, {9.4, 8}}).united(Box(10.6, 4.2, 1.8, 7.6)));
}

QImage PreviousGlyph() {
  return Glyph(Box(3.6, 4.2, 1.8, 7.6).united(Polygon({{12.4, 4.2}, {12.4, 11.8}, {6.6, 8}})));
}

QImage MinimizeGlyph() {
  return Glyph(Polygon({{4.6, 4.4}, {11.4, 4.4}, {8, 8.4}}).united(Box(4.2, 10.6, 7.6, 1.6)));
}

QImage TrayGlyph() {
  return Glyph(Polygon({{3.6, 8.8}, {12.4, 8.8}, {8, 3.8}}).united(Box(3.6, 10.6, 8.8, 1.8)));
}

QImage OutputGlyph() {
  QPainterPath shape;
  const double knobs[] = {9.4, 5.2, 10.6};
  for (int i = 0; i < 3; ++i) {
    // The rails stand at x 4.5, 8 and 11.5, each with a knob centred on its own height; the middle
    // one, at 5.2, covers y 4.2 to 6.2.
    const double x = 4.5 + i * 3.5;
    shape.addRect(x - 0.3, 3, 0.6, 10);
    shape.addRect(x - 1.5, knobs[i] - 1, 3, 2);
  }
  return Glyph(shape.simplified());
}

QImage ModeGlyph() {
  return Glyph(Loop({8, 8}, 4.6, 1.3, 2.3), Ink::Display);
}

QImage TrackGlyph() {
  return Glyph(List(16, false), Ink::Display);
}

QImage VeloraCaption() {
  // A four-pointed sparkle in the accent colour, then the name.
  const QPointF centre(10, 8);
  QPainterPath sparkle;
  sparkle.moveTo(centre + QPointF(0, -5.5));
  for (const QPointF& tip :
       {QPointF(5.5, 0), QPointF(0, 5.5), QPointF(-5.5, 0), QPointF(0, -5.5)}) {
    // With the centre as control point each side bends inwards between two tips. The last curve
    // returns to the starting tip and closes the shape.
    sparkle.quadTo(centre, centre + tip);
  }
  const QPainterPath name = Lettering(QStringLiteral("Velora"), 8.2);
  QImage image = Canvas(QSize(65, 16), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(painter, sparkle, kAccent.lighter(140));
  // Filled without Paint's edge, which would thicken the small letters. The sparkle reaches to
  // about x 15.9, clear of the name's start at 18.5.
  painter.fillPath(name.translated(18.5, 12.6), kDisplayInk);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QImage CloseGlyph() {
  QPainterPath cross;
  cross.moveTo(4.6, 4.6);
  cross.lineTo(11.4, 11.4);
  // A new subpath, so that the stroker does not join the two diagonals.
  cross.moveTo(11.4, 4.6);
  cross.lineTo(4.6, 11.4);
  return Glyph(Stroke(cross, 1.7));
}

QImage MinusGlyph() {
  return Glyph(Box(4, 7.2, 8, 1.6), Ink::Display);
}

QImage PlusGlyph() {
  return Glyph(Box(4, 7.2, 8, 1.6).united(Box(7.2, 4, 1.6, 8)), Ink::Display);
}

QImage GainUpGlyph() {
  return Glyph(Polygon({{4.4, 10}, {11.6, 10}, {8, 5.6}}), Ink::Display);
}

QImage GainDownGlyph() {
  return Glyph(Polygon({{4.4, 6}, {11.6, 6}, {8, 10.4}}), Ink::Display);
}

QImage ResetGlyph() {
  // The bands' knobs back on one line.
  QPainterPath shape = Box(2.5, 7.4, 11, 1.2);
  for (double x : {4.5, 8.0, 11.5})
    shape.addEllipse(QPointF(x, 8), 1.7, 1.7);
  return Glyph(shape.simplified(), Ink::Display);
}

QImage MixerGlyph() {
  QPainterPath shape;
  const double knobs[] = {8.6, 4.6, 9.6};
  for (int i = 0; i < 3; ++i) {
    const double x = 4.5 + i * 3.5;
    // The picture is only 14 high, so the rails run from 2.5 to 11.5, centred on y 7.
    shape.addRect(x - 0.3, 2.5, 0.6, 9);
    shape.addRect(x - 1.5, knobs[i] - 1, 3, 2);
  }
  return Render(QSize(16, 14), shape.simplified(), Ink::Display);
}

QImage FileGlyph() {
  // A folder.
  QPainterPath shape =
      Polygon({{2.5, 4.2}, {6.4, 4.2}, {7.6, 5.6}, {13.5, 5.6}, {13.5, 12.2}, {2.5, 12.2}});
  // The cut leaves a frame, and the band added back covers the top of the opening, which then runs
  // from y 8.1 to 11.
  return Glyph(shape.subtracted(Box(3.7, 7.2, 8.6, 3.8)).united(Box(3.7, 7.2, 8.6, 0.9)),
               Ink::Display);
}

QImage NormalMark() {
  // The shaft reaches 0.6 into the arrowhead, so the union has no seam.
  return Mark(Box(1.8, 5.3, 5, 1.4).united(Polygon({{6.2, 2.6}, {9.8, 6}, {6.2, 9.4}})));
}

QImage RepeatMark() {
  return Mark(Loop({6, 6}, 3.6, 1.1, 1.8));
}

QImage RandomMark() {
  QPainterPath rising;
  rising.moveTo(1.5, 9);
  rising.cubicTo(5, 9, 5, 3, 8.2, 3);
  QPainterPath falling;
  falling.moveTo(1.5, 3);
  falling.cubicTo(5, 3, 5, 9, 8.2, 9);
  // The curves end level at x 8.2, just past the arrowheads' base at 8, so line and head overlap.
  return Mark(Stroke(rising, 1.1)
                  .united(Stroke(falling, 1.1))
                  .united(Arrowhead({8, 3}, 0, 2.2))
                  .united(Arrowhead({8, 9}, 0, 2.2)));
}

QImage TrackMark() {
  QPainterPath head;
  // Centred on the origin so that the tilt turns the head about its own middle; the map below
  // rotates it first and then moves it to (5, 9).
  head.addEllipse(QPointF(0, 0), 2.2, 1.6);
  QPainterPath flag;
  // The flag starts inside the stem, which spans x 6.4 to 7.5, so the two merge.
  flag.moveTo(7.2, 1.6);
  flag.cubicTo(7.6, 3.6, 10.4, 3.8, 9.6, 6.6);
  return Mark(QTransform::fromTranslate(5, 9)
                  .rotate(-20)
                  .map(head)
                  .united(Box(6.4, 1.6, 1.1, 7.2))
                  .united(Stroke(flag, 1.1)));
}

QImage ProgramMark() {
  return Mark(List(12, true));
}

}  // namespace artwork
