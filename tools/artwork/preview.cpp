/*
 * Draws the star picture, lays each control's label or picture over it at the control's place, and
 * enlarges the result.
 */
#include "preview.h"

#include <QFont>
#include <QPainter>

#include "catalog.h"
#include "palette.h"
#include "star_geometry.h"
#include "star_picture.h"

namespace artwork {

namespace {

constexpr int kZoom = 3;

QImage Drawn(const QString& file) {
  for (const Artwork& artwork : Catalog()) {
    if (artwork.file == file) return artwork.render();
  }
  // An unknown name gives a null image, which paints nothing, so that control is simply absent
  // from the preview.
  return {};
}

}  // namespace

QImage Preview() {
  QImage face = RenderStarPicture().convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&face);
    // The labels as the window draws them: Liberation Sans 8 pt (11 pixels at 96 dpi).
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(kDisplayInk);
    for (const Control& control : Controls()) {
      // For a label, picture holds the text to show; otherwise it is a file name in the catalog.
      if (control.kind == Control::Kind::Label) {
        painter.drawText(control.rect, Qt::AlignCenter, QString::fromUtf8(control.picture));
      } else {
        painter.drawImage(control.rect.topLeft(), Drawn(QString::fromUtf8(control.picture)));
      }
    }
  }
  // Fast scaling repeats pixels, so each becomes a sharp 3 x 3 block.
  return face.scaled(face.size() * kZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace artwork
