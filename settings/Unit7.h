// TForm7, the Options dialog; its controls come with the settings it edits.
#pragma once

#include <QDialog>

class TForm7 : public QDialog {
 public:
  explicit TForm7(QWidget* Owner = nullptr);
};

extern TForm7* Form7;
