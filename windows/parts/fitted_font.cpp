#include "windows/parts/fitted_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

namespace {

constexpr int kSmallestPixels = 6;

}  // namespace

QFont FittedFont(const QFont& Font, const QString& Widest, int Width) {
  if (QFontMetrics(Font).horizontalAdvance(Widest) <= Width) return Font;
  QFont fitted = Font;
  for (int pixels = QFontInfo(Font).pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
    fitted.setPixelSize(pixels);
    if (QFontMetrics(fitted).horizontalAdvance(Widest) <= Width) break;
  }
  return fitted;
}

void FitFont(QWidget* Widget, const QString& Widest) {
  Widget->setFont(FittedFont(Widget->font(), Widest, Widget->width()));
}
