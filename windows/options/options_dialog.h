// TForm7, the Options dialog: the drive to play from, start at log-in, play on insertion, the
// fast forward / reverse step and the tip of the day. Every way of closing it applies and
// saves what it shows; there is no Cancel.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class TForm7;
}
class QShowEvent;

class TForm7 : public QDialog {
 public:
  explicit TForm7(QWidget* Owner = nullptr);
  ~TForm7() override;

  // The OK button, the close box and Escape all end here: the dialog closes only when
  // FormClose has applied and saved the settings.
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void FormShow();
  void Button1Click();
  bool FormClose();
  // The item whose name the drive box shows, -1 when the text names none.
  int32_t SelectedDrive() const;

  std::unique_ptr<Ui::TForm7> ui_;
  // The drive the player used when the dialog opened: a close refused after the drive was
  // changed must not hide that change from the close that succeeds.
  int32_t shownDrive_ = 0;
};

extern TForm7* Form7;
