/*
 * Shrinks a widget's font until a text fits the room it has. FittedFont does the measuring; its
 * callers hand it either a given widest text and the whole width, or the widget's own text and
 * what is left beside its trimmings. A one-shot event filter can put the first kind off until
 * painting.
 */
#include "windows/parts/fitted_font.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>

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
      // Deletion waits for the event loop because this object's own filter is still running;
      // removing the filter now keeps later paints from fitting again.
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
  // Starts from the size really in use, since a font set in points reports no pixel size itself.
  // If even 6 pixels is too wide, that size is returned all the same.
  for (int pixels = QFontInfo(Font).pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
    fitted.setPixelSize(pixels);
    if (QFontMetrics(fitted).horizontalAdvance(Widest) <= Width) break;
  }
  return fitted;
}

void FitFont(QWidget* Widget, const QString& Widest) {
  Widget->setFont(FittedFont(Widget->font(), Widest, Widget->width()));
}

void FitTextFont(QWidget* Widget) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(Widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(Widget)) text = button->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(Widget)) text = box->title();
  if (text.isEmpty()) return;
  // What the widget needs beside its text stays as it is when the font shrinks.
  const int needed = std::max(Widget->sizeHint().width(), Widget->minimumSizeHint().width());
  // A hint of 90 with a text of 70 leaves 20 beside it, so a widget 80 wide gives the text 60.
  const int beside = std::max(0, needed - QFontMetrics(Widget->font()).horizontalAdvance(text));
  Widget->setFont(FittedFont(Widget->font(), text, Widget->width() - beside));
}

void FitFontWhenPainted(QWidget* Widget, const QString& Widest) {
  new TFitAtFirstPaint(Widget, Widest);
}
