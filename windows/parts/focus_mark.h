// The keyboard's way through a skinned window: its controls take the focus by Tab and
// Shift+Tab in the order given, Return or Enter presses the focused button, and a ring in the
// skin's colours marks the control that has the focus. The ring shows only while the focus
// came by the keyboard, so a mouse user never sees it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TFocusMark : public QObject {
 public:
  // Order: the window's controls, in the order Tab takes them.
  TFocusMark(QWidget* Window, const QList<QWidget*>& Order);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // The control that took the focus by the keyboard, while it has it.
  QPointer<QWidget> marked_;
  bool painting_ = false;
};
