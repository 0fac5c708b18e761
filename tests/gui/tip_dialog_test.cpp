// The tip of the day: captions, random order without a tip twice in a row, and the check
// box as the dialog's result.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "windows/tips/tip_dialog.h"

namespace {

// Numbered from 0, so a shown text gives its index: Tips(3) ends with "Tip number 2".
QStringList Tips(int Count) {
  QStringList tips;
  for (int i = 0; i < Count; ++i)
    tips << QString("Tip number %1").arg(i);
  return tips;
}

class TipDialogFixture : public testing::Test {
 protected:
  template <typename T>
  T* Child(const char* Name) {
    T* child = dialog_.findChild<T*>(Name);
    EXPECT_NE(child, nullptr) << Name;
    return child;
  }
  QString Shown() { return Child<QLabel>("TipText")->text(); }

  // Runs Execute with User acting inside the open dialog; the dialog is closed afterwards if
  // User left it open, and in any case after 10 s, so a fault fails instead of hanging.
  bool Run(const std::function<void()>& User) {
    const QDeadlineTimer deadline(10000);
    QTimer watcher;
    // Execute returns only once the dialog closes, so User has to run from a timer inside the
    // dialog's own event loop, polled every millisecond until the dialog is visible.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (!dialog_.isVisible() && !deadline.hasExpired()) return;
      // Stopped before User runs, so event handling inside User cannot fire it a second time.
      watcher.stop();
      if (dialog_.isVisible()) User();
      if (dialog_.isVisible()) dialog_.reject();
    });
    watcher.start(1);
    return dialog_.Execute();
  }

  // GoogleTest builds a new fixture for each test, so several Run calls in one test reuse this
  // dialog and its state.
  TTipDialog dialog_{nullptr};
};

TEST_F(TipDialogFixture, CaptionsAndFonts) {
  EXPECT_EQ(dialog_.windowTitle(), "Tip of the day");
  auto* heading = Child<QLabel>("Heading");
  EXPECT_EQ(heading->text(), "Did you know...");
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(heading->font().pointSize(), 8);
  EXPECT_EQ(heading->font().family(), "Liberation Sans");
  const QFont text = Child<QLabel>("TipText")->font();
  EXPECT_FALSE(text.bold());
  EXPECT_EQ(text.pointSize(), 8);
  EXPECT_EQ(text.family(), "Liberation Sans");
  EXPECT_EQ(Child<QPushButton>("NextTip")->text(), "&Next Tip");
  EXPECT_EQ(Child<QPushButton>("PreviousTip")->text(), "&Previous Tip");
  EXPECT_EQ(Child<QPushButton>("OK")->text(), "&OK");
  EXPECT_EQ(Child<QCheckBox>("ShowTips")->text(), " &Show tips at startup");
}

TEST_F(TipDialogFixture, OpensOnTheRandomTipWithPreviousHiddenAndTheBoxTicked) {
  dialog_.SetTips(Tips(12));
  // Range is the number of tips: 12 - 3 picks index 9, the text expected below.
  dialog_.SetRandom([](int Range) { return Range - 3; });
  Child<QCheckBox>("ShowTips")->setChecked(false);
  // The initial values are ones the expectations reject, so a User that never ran fails the test.
  bool previousShown = true;
  bool ticked = false;
  QString opened;
  Run([&] {
    previousShown = Child<QPushButton>("PreviousTip")->isVisible();
    ticked = Child<QCheckBox>("ShowTips")->isChecked();
    opened = Shown();
  });
  EXPECT_FALSE(previousShown);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(opened, "Tip number 9");
}

TEST_F(TipDialogFixture, NextNeverShowsTheSameTipTwiceInARowAndReachesEveryTip) {
  // With two tips the rule leaves strict alternation, the tightest case.
  for (int count : {2, 3, 12}) {
    dialog_.SetTips(Tips(count));
    // Seeded with the count, so a failing sequence comes back on the next run.
    std::mt19937 random(static_cast<unsigned>(count));
    dialog_.SetRandom(
        [&random](int Range) { return std::uniform_int_distribution<int>(0, Range - 1)(random); });
    std::vector<QString> seen;
    Run([&] {
      seen.push_back(Shown());
      for (int press = 0; press < 300; ++press) {
        Child<QPushButton>("NextTip")->click();
        seen.push_back(Shown());
      }
    });
    // The opening tip plus 300 presses; a smaller count means User did not run to its end.
    ASSERT_EQ(seen.size(), 301u);
    for (size_t i = 1; i < seen.size(); ++i)
      ASSERT_NE(seen[i], seen[i - 1]) << count << " " << i;
    EXPECT_EQ(std::set<QString>(seen.begin(), seen.end()).size(), static_cast<size_t>(count));
  }
}

TEST_F(TipDialogFixture, ResultIsTheBoxAsLeftAndOkCloses) {
  dialog_.SetTips(Tips(3));
  // The box opens ticked, so one click unticks it and Execute returns false.
  EXPECT_FALSE(Run([&] {
    Child<QCheckBox>("ShowTips")->click();
    Child<QPushButton>("OK")->click();
  }));
  EXPECT_FALSE(dialog_.isVisible());
  // Gives true without touching the box: opening ticks it again after the first run left it
  // unticked.
  EXPECT_TRUE(Run([&] { Child<QPushButton>("OK")->click(); }));
  // Closed another way (Escape, the close box), the box still gives the result.
  EXPECT_FALSE(Run([&] { Child<QCheckBox>("ShowTips")->click(); }));
}

TEST_F(TipDialogFixture, ASingleTipStaysAndNextCannotBePressed) {
  dialog_.SetTips(Tips(1));
  bool nextEnabled = true;
  Run([&] {
    nextEnabled = Child<QPushButton>("NextTip")->isEnabled();
    // Qt ignores click() on a disabled button, so the tip must stay.
    Child<QPushButton>("NextTip")->click();
  });
  EXPECT_FALSE(nextEnabled);
  EXPECT_EQ(Shown(), "Tip number 0");
}

}  // namespace
