// TRipDialog, "Rip disc...": the folder, the format and secure mode for a rip of the loaded
// disc, the drive's read offset as kept for its model, a bar for the track being read and one
// for the whole disc, and the result at the end. The rip runs on a thread of its own
// (rip_thread.h) while the dialog stays responsive; Cancel (or Escape) cancels a running rip,
// else closes; closing the window, or destroying the dialog, cancels the rip and waits for it.
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "player/rip_session.h"

namespace Ui {
class TRipDialog;
}
class QCloseEvent;
class TRipThread;

class TRipDialog : public QDialog {
 public:
  explicit TRipDialog(QWidget* Owner = nullptr);
  ~TRipDialog() override;

  // Whether a rip runs.
  bool Ripping() const { return rip_ != nullptr; }
  // Cancels a running rip (its end shows "Cancelled"); closes the dialog when none runs.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* Event) override;

 private:
  void StartButtonClick();
  void BrowseButtonClick();
  void ShowProgress(const TRipProgress& Progress);
  void ShowResult(const TRipResult& Result);
  // The controls that choose the rip, usable while no rip runs and the disc's titles, which
  // name the files, are known.
  void EnableChoices();
  TRipOptions ChosenOptions() const;

  std::unique_ptr<Ui::TRipDialog> ui_;
  std::unique_ptr<TRipThread> rip_;
  int32_t readOffset_ = 0;
  // Looks again while the disc's titles are still being looked up.
  QTimer titlesWait_;
};
