// TForm5, the program editor beside the main window; its list and buttons come with it.
#pragma once

#include <QWidget>

class TForm5 : public QWidget {
 public:
  explicit TForm5(QWidget* Owner = nullptr);

 protected:
  // Closing hides the editor and tells the main window it is no longer shown.
  void closeEvent(QCloseEvent* Event) override;
};

extern TForm5* Form5;
