// TForm4, the effects panel beside the main window; its controls come with the effects.
#pragma once

#include <QWidget>

class TForm4 : public QWidget {
 public:
  explicit TForm4(QWidget* Owner = nullptr);

 protected:
  // Closing hides the panel and tells the main window it is no longer shown.
  void closeEvent(QCloseEvent* Event) override;
};

extern TForm4* Form4;
