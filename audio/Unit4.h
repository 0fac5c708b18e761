// TForm4, the effects panel beside the main window. For now it holds the recorder's controls;
// the volume and the effects come with their own controls.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class TForm4 : public QWidget {
 public:
  explicit TForm4(QWidget* Owner = nullptr);

  QCheckBox* CheckBox4;  // recording on
  QLabel* Label17;
  QLineEdit* Edit1;  // the WAV file name

 protected:
  // Closing hides the panel and tells the main window it is no longer shown.
  void closeEvent(QCloseEvent* Event) override;
};

extern TForm4* Form4;
