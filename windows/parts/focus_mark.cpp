#include "windows/parts/focus_mark.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// The skin's light blue of the labels, on a dark edge that keeps it seen on light artwork.
const QColor kRing(0xCF, 0xE8, 0xFA);
const QColor kEdge(0x10, 0x28, 0x48);

bool ByKeyboard(Qt::FocusReason Reason) {
  return Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason ||
         Reason == Qt::ShortcutFocusReason;
}

// The ring, inside the control's own square: the control paints nothing outside it.
void PaintRing(QWidget* Control) {
  QPainter painter(Control);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QRectF ring = QRectF(Control->rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  painter.setPen(QPen(kEdge, 3));
  painter.drawRoundedRect(ring, 3, 3);
  painter.setPen(QPen(kRing, 1.5));
  painter.drawRoundedRect(ring, 3, 3);
}

}  // namespace

TFocusMark::TFocusMark(QWidget* Window, const QList<QWidget*>& Order) : QObject(Window) {
  for (QWidget* control : Order) {
    // A picture button by Tab only: a click on it leaves the focus where it was.
    if (qobject_cast<QToolButton*>(control))
      control->setFocusPolicy(Qt::TabFocus);
    else
      control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() | Qt::TabFocus));
    control->installEventFilter(this);
  }
  for (qsizetype i = 1; i < Order.size(); ++i)
    QWidget::setTabOrder(Order[i - 1], Order[i]);
}

bool TFocusMark::eventFilter(QObject* Watched, QEvent* Event) {
  auto* control = static_cast<QWidget*>(Watched);
  switch (Event->type()) {
    case QEvent::FocusIn:
      marked_ = ByKeyboard(static_cast<QFocusEvent*>(Event)->reason()) ? control : nullptr;
      control->update();
      break;
    case QEvent::FocusOut:
      if (marked_ == control) marked_ = nullptr;
      control->update();
      break;
    case QEvent::Paint:
      // The control paints itself first, then the ring goes over it.
      if (marked_ == control && !painting_) {
        painting_ = true;
        QCoreApplication::sendEvent(control, Event);
        painting_ = false;
        PaintRing(control);
        return true;
      }
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      auto* button = qobject_cast<QAbstractButton*>(control);
      if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        button->click();
        return true;
      }
      break;
    }
    default: break;
  }
  return QObject::eventFilter(Watched, Event);
}
