#include "windows/parts/fitted_font.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

namespace {

constexpr int kSmallestPixels = 6;

// Fits its widget's font at the widget's first paint, then goes.
class TFitAtFirstPaint : public QObject {
 public:
  TFitAtFirstPaint(QWidget* Widget, QString Widest) : QObject(Widget), widest_(std::move(Widest)) {
    Widget->installEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) {
      FitFont(static_cast<QWidget*>(Watched), widest_);
      deleteLater();
      Watched->removeEventFilter(this);
    }
    return false;
  }

 private:
  const QString widest_;
};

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

void FitFontWhenPainted(QWidget* Widget, const QString& Widest) {
  new TFitAtFirstPaint(Widget, Widest);
}
