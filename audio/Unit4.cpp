#include "audio/Unit4.h"

#include <QCloseEvent>

#include "player/Unit1.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle("Effects");
  resize(411, 167);
  // A side window: closing it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm4::closeEvent(QCloseEvent* Event) {
  EffectsPanelShown = false;
  QWidget::closeEvent(Event);
}
