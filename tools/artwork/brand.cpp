/*
 * Draws the program's icon, logo and banner around one emblem, with the words as filled outlines
 * from Lettering. The raster pictures are painted on a premultiplied Canvas and converted to
 * straight-alpha ARGB once the painter has ended. The scalable icon sends the same drawing to an
 * SVG generator instead, so both kinds of icon share DrawProgramIcon.
 */
#include "brand.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSvgGenerator>
#include <QTransform>

#include "canvas.h"
#include "lettering.h"
#include "palette.h"
#include "star_body.h"

namespace artwork {

namespace {

QImage Transparent(QSize size) {
  QImage image = Canvas(size, QImage::Format_ARGB32_Premultiplied);
  // Canvas leaves the pixels unset, so they must be cleared before anything is blended onto them.
  image.fill(Qt::transparent);
  return image;
}

void DrawProgramIcon(QPainter& painter, int size) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The margin grows with the icon: 1 unit at 64, 4 at 256, where the emblem is 248 wide.
  const double margin = size / 64.0;
  DrawEmblem(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
}

}  // namespace

QImage ProgramIcon(int size) {
  QImage image = Transparent(QSize(size, size));
  QPainter painter(&image);
  DrawProgramIcon(painter, size);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

bool WriteScalableProgramIcon(const QString& file, int size) {
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(QSize(size, size));
  svg.setViewBox(QRect(0, 0, size, size));
  svg.setTitle(QStringLiteral("Velora"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  DrawProgramIcon(painter, size);
  // Ending the painter completes the SVG document, so its result is part of the answer.
  return painter.end();
}

QImage Logo() {
  QImage image = Transparent(QSize(173, 61));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawEmblem(painter, QRectF(2, 2, 57, 57));
  const QPainterPath name = Lettering(QStringLiteral("Velora"), 25);
  painter.fillPath(name.translated(67, 37), kInk);
  const QPainterPath tagline = Lettering(QStringLiteral("AUDIO CD PLAYER"), 6.5);
  painter.fillPath(tagline.translated(68.5, 50), kAccent);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Banner() {
  constexpr QSize kSize(42, 197);
  QImage image = Canvas(kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(kDisplayTop);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient depth(QPointF(0, 0), QPointF(0, kSize.height()));
  depth.setColorAt(0, kDisplayBottom);
  depth.setColorAt(1, kDisplayTop);
  painter.fillRect(QRectF(QPointF(0, 0), kSize), depth);
  // A light edge on the left and an accent line along the right.
  painter.fillRect(QRectF(0, 0, 1, kSize.height()), QColor(0x4b, 0x5d, 0x72));
  // Starts below the emblem, which ends at y 37, and stops 10 above the bottom: 46 + 141 = 187.
  painter.fillRect(QRectF(38, 46, 1.5, kSize.height() - 56), kAccent);

  DrawEmblem(painter, QRectF(5, 5, 32, 32));

  // The name, reading upwards.
  const QPainterPath name = Lettering(QStringLiteral("VELORA"), 15);
  const QRectF bounds = name.boundingRect();
  // The rotation acts on the outline first, then the shift. The name is centred in the 150 pixels
  // above y 187: a width of 100 starts at 187 - 25 = 162 and runs up to 62.
  const QTransform upwards =
      QTransform().translate(27.5, kSize.height() - 10 - (150 - bounds.width()) / 2).rotate(-90);
  painter.fillPath(upwards.map(name), kDisplayInk);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace artwork
