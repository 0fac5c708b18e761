#include "audio/Unit4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

#include "audio/effect_settings.h"
#include "player/Unit1.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* Owner)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint),
      CheckBox4(new QCheckBox(this)),
      Label17(new QLabel("Record WAVE files", this)),
      Edit1(new QLineEdit(this)) {
  setWindowTitle("Effects");
  resize(411, 167);
  // A side window: closing it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);

  CheckBox4->setGeometry(256, 22, 14, 17);
  CheckBox4->setToolTip("Enable Record");
  Label17->move(280, 24);
  Label17->adjustSize();
  Edit1->setGeometry(280, 48, 113, 21);
  Edit1->setToolTip("Enter a wave filename");
  // The recorder reads these when playing starts.
  connect(CheckBox4, &QCheckBox::toggled, this,
          [](bool Checked) { EffectSettings.RecordOn = Checked; });
  connect(Edit1, &QLineEdit::textChanged, this,
          [](const QString& Text) { EffectSettings.RecordFileName = Text.toStdString(); });
}

void TForm4::closeEvent(QCloseEvent* Event) {
  EffectsPanelShown = false;
  QWidget::closeEvent(Event);
}
