#include "windows/parts/accessible_controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QSlider>
#include <QWidget>
#include <cmath>
#include <utility>

namespace {

// A trackbar whose value is what it stands for. Steps still move it by one position.
class TTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  TTrackBarAccessible(QSlider* TrackBar, TShownValue Shown)
      : QAccessibleWidget(TrackBar, QAccessible::Slider), shown_(std::move(Shown)) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  QVariant currentValue() const override {
    const int position = shown_.Position ? shown_.Position() : trackBar()->value();
    return shown_.AtPosition(position);
  }
  void setCurrentValue(const QVariant& Value) override {
    // The position whose value is nearest the one asked for.
    const double wanted = Value.toDouble();
    int best = trackBar()->minimum();
    for (int p = trackBar()->minimum(); p <= trackBar()->maximum(); ++p)
      if (std::abs(shown_.AtPosition(p) - wanted) < std::abs(shown_.AtPosition(best) - wanted))
        best = p;
    trackBar()->setValue(best);
  }
  QVariant maximumValue() const override { return shown_.Highest; }
  QVariant minimumValue() const override { return shown_.Lowest; }
  QVariant minimumStepSize() const override { return 0.0; }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Value) return QString::number(currentValue().toDouble());
    return QAccessibleWidget::text(Kind);
  }

 private:
  QSlider* trackBar() const { return static_cast<QSlider*>(widget()); }
  const TShownValue shown_;
};

}  // namespace

// Interfaces made here go into Qt's cache of them before anything asks for one, so they serve
// in place of those Qt would make; the cache deletes each with its object.
void NameControls(QWidget* Window) {
  // Qt would present a plain top-level widget as a "filler"; dialogs are dialogs already.
  if (!Window->inherits("QDialog"))
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(Window, QAccessible::Window));
  for (QWidget* control : Window->findChildren<QWidget*>()) {
    if (!control->accessibleName().isEmpty()) continue;
    // A button's caption names it already; a picture button has only its hint.
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button && !button->text().isEmpty() && button->icon().isNull()) continue;
    if (!control->toolTip().isEmpty()) control->setAccessibleName(control->toolTip());
  }
}

void ShowTrackBarValue(QSlider* TrackBar, const QString& Name, TShownValue Shown) {
  TrackBar->setAccessibleName(Name);
  QAccessible::registerAccessibleInterface(new TTrackBarAccessible(TrackBar, std::move(Shown)));
}
