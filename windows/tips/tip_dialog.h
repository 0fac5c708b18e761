// The tip of the day: a modal dialog that shows one tip of a list at a time, in random order,
// with a check box that says whether it comes up at start-up.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TTipDialog : public QDialog {
 public:
  explicit TTipDialog(QWidget* Owner);

  void SetTips(const QStringList& Tips);

  // Shows the dialog on a random tip with the check box ticked and waits for it to close;
  // returns the state the user left the check box in.
  bool Execute();

  // A number in 0..Range-1; QRandomGenerator's unless a test puts in a source of its own.
  using TRandom = std::function<int(int Range)>;
  void SetRandom(TRandom Random);

 private:
  void ShowTip(int Index);
  void NextTipClick();

  QStringList tips_;
  int current_ = -1;
  TRandom random_;
  QLabel* tipText_;
  QPushButton* previousTip_;
  QPushButton* nextTip_;
  QCheckBox* showTips_;
};
