#include "skin/Unit5.h"

#include <QCloseEvent>

#include "player/Unit1.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint) {
  resize(251, 170);
  // A side window: closing it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm5::closeEvent(QCloseEvent* Event) {
  EditorShown = false;
  QWidget::closeEvent(Event);
}
