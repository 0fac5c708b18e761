/*
 * Paints the main window's star in layers on an opaque canvas, cuts the result to the star's
 * outline, and checks a picture against the window's controls. Drawing and checking both walk
 * Controls(), so a moved button takes its socket and its tested pixels along. The check gathers
 * its findings as texts and leaves the picture unchanged.
 */
#include "star_picture.h"

#include <QLinearGradient>
#include <QPainter>

#include "canvas.h"
#include "figure_cut.h"
#include "palette.h"
#include "star_body.h"
#include "star_geometry.h"

namespace artwork {

QImage RenderStarPicture() {
  QImage canvas = Canvas(QSize(kStarSize, kStarSize), QImage::Format_RGB32);
  canvas.fill(kOutline);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawStarBody(painter, 1.6);
    for (const Control& control : Controls()) {
      if (control.kind == Control::Kind::MetalButton) DrawMetalSocket(painter, control.rect);
    }
    DrawDisplayGlass(painter);
    // Between the time and the track number.
    painter.setPen(QPen(QColor(0x3d, 0x4f, 0x63), 1));
    painter.drawLine(QPointF(105, 81), QPointF(105, 92));
    // A second pass, because the glass would paint over keys drawn before it.
    for (const Control& control : Controls()) {
      if (control.kind == Control::Kind::DisplayButton) DrawDisplaySocket(painter, control.rect);
    }
  }
  return CutToFigure(canvas, StarOutline());
}

QStringList CheckStarPicture(const QImage& picture) {
  QStringList faults;
  if (picture.size() != QSize(kStarSize, kStarSize)) {
    faults << QStringLiteral("the star is %1 x %2, not 210 x 210")
                  .arg(picture.width())
                  .arg(picture.height());
    // The pixel loops below use window coordinates and would read outside a smaller picture.
    return faults;
  }
  if (!picture.hasAlphaChannel()) faults << QStringLiteral("the star has no alpha channel");
  for (const Control& control : Controls()) {
    int cut = 0;
    // bottom() and right() still lie inside a QRect, hence <=: 16 rows from 50 end at 65.
    for (int y = control.rect.top(); y <= control.rect.bottom(); ++y) {
      for (int x = control.rect.left(); x <= control.rect.right(); ++x) {
        if (qAlpha(picture.pixel(x, y)) < kMaskAlpha) ++cut;
      }
    }
    if (cut > 0) {
      faults
          << QStringLiteral("%1 stands on %2 pixels outside the mask").arg(control.name).arg(cut);
    }
  }
  return faults;
}

}  // namespace artwork
