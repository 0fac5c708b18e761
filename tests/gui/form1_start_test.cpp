// The main window's life: messages as boxes it owns, a start without a drive, a start with a
// drive that hangs, the tip of the day at each showing, and the stop when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "cdrom/drive_list.h"
#include "platform/desktop/message_boxes.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/gui/form1_fixture.h"
#include "windows/main/main_window.h"
#include "windows/options/options_dialog.h"
#include "windows/parts/tray_icon.h"
#include "windows/tips/tip_dialog.h"

namespace {

struct SeenBox {
  QString text;
  QString caption;
  int buttons = 0;
  QWidget* owner = nullptr;
};

// Notes each message box and presses its OK button.
ModalWatcher AnswerBoxes(std::vector<SeenBox>& Seen) {
  return ModalWatcher([&Seen](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    Seen.push_back({box->text(), box->windowTitle(), static_cast<int>(box->buttons().size()),
                    box->parentWidget()});
    box->button(QMessageBox::Ok)->click();
  });
}

TEST(ShowMessagesInBoxes, ShowsTheExactTextInAModalBoxOfTheOwner) {
  QWidget owner;
  std::vector<SeenBox> seen;
  ModalWatcher watcher = AnswerBoxes(seen);
  ShowMessagesInBoxes(&owner);

  ShowMessage("Open wave device fail!");
  SetMessageHandler({});

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Open wave device fail!");
  EXPECT_EQ(seen[0].caption, "Velora");
  EXPECT_EQ(seen[0].buttons, 1);
  EXPECT_EQ(seen[0].owner, &owner);
}

class Form1WithoutDrive : public Form1Test {
 protected:
  Form1WithoutDrive() { noDrive = true; }
};

TEST_F(Form1WithoutDrive, SaysSoInABoxAndShowsNoDisc) {
  std::vector<SeenBox> seen;
  ModalWatcher watcher = AnswerBoxes(seen);
  StartPlayer();

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Velora can not start without a CDROM!");
  EXPECT_EQ(seen[0].owner, Form1);
  EXPECT_TRUE(Form1->TrayIcon1->Active());
  Form1->Timer1Timer();
  EXPECT_EQ(Label(2)->text(), "00/00");
  EXPECT_EQ(Label(1)->text(), "00:00");
  // The tray button finds no drive to open.
  QTest::mouseClick(Button(MainButton::Tray), Qt::LeftButton);
  EXPECT_EQ(PlayState, psNoDisc);
}

// Handlers may show message boxes while the windows are made; until the last of them exists
// the status timer neither shows nor polls.
TEST_F(Form1Test, StatusTimerWaitsForTheLastWindow) {
  Form1 = new TForm1;
  Form1->Timer1Timer();
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_EQ(Label(1)->text(), "74:00");
  EXPECT_EQ(Label(2)->text(), "01/99");

  Form7 = new TForm7;
  Form1->Timer1Timer();
  EXPECT_EQ(PlayState, psStopped);
  // The tick that loaded the disc shows it at once.
  ASSERT_GT(Tracks.Count, 0);
  EXPECT_EQ(Label(2)->text(), QString("00/%1").arg(Tracks.Count, 2, 10, QChar('0')));
}

// Counts the paintings of the main window that come while the user-interface thread is busy
// with a command.
class MainWindowPaintsWhileBusy : public QObject {
 public:
  MainWindowPaintsWhileBusy() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && Watched == Form1 && Busy()) ++count;
    return QObject::eventFilter(Watched, Event);
  }
  std::atomic<int> count{0};
};

// The drive's READ TOC hangs when the player starts: while the disc load waits for it, the
// window is on the screen and goes on painting, and the timers go on ticking; once the drive
// answers, the disc is there.
TEST_F(Form1Test, AHangingReadTocAtStartLeavesTheWindowAlive) {
  constexpr uint8_t kReadToc = 0x43;
  emulated->Drive(0).HangNextCommand(kReadToc);
  std::atomic<int> ticks{0};
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (Busy()) ++ticks;
    if (Form1) Form1->update();
  });
  ticker.start(20);
  MainWindowPaintsWhileBusy paints;
  // Lets the drive answer once the window has shown signs of life during the hang, or, noting
  // that it had to, after a long while without: well before the drive's own time-out would end
  // a wait that holds the thread.
  std::atomic<bool> released{false};
  std::thread watchdog([&] {
    emulated->Drive(0).WaitUntilHung();
    const auto alive = [&] { return ticks >= 10 && paints.count >= 2; };
    for (int i = 0; i < 50 && !alive(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    released = !alive();
    emulated->Drive(0).ClearFaults();
  });
  StartPlayer();
  const bool loaded =
      HandleMessagesUntil([] { return PlayState == psStopped; }, "the disc once the drive answers");
  watchdog.join();
  EXPECT_FALSE(released) << "the window stood still while the drive's READ TOC hung: " << ticks
                         << " ticks, " << paints.count << " paintings";
  ASSERT_TRUE(loaded);
  Form1->Timer1Timer();
  EXPECT_EQ(Label(2)->text(), "00/03");
}

class Form1Tips : public Form1Test {
 protected:
  Form1Tips() { tipsAtStart = true; }

  // Leaves each tip dialog with its check box as keepShowing says, noting the window's
  // visibility behind it.
  ModalWatcher AnswerTips() {
    return ModalWatcher([this](QWidget* modal) {
      auto* tips = dynamic_cast<TTipDialog*>(modal);
      if (!tips) return;
      ++shown;
      mainVisibleBehind = Form1->windowHandle()->isVisible();
      tips->findChild<QCheckBox*>()->setChecked(keepShowing);
      tips->accept();
    });
  }

  void Restore() {
    Form1->notificationArea_ = [] { return true; };
    Form1->SpeedButton6Click();
    Form1->TrayIcon1Click();
  }

  int shown = 0;
  bool mainVisibleBehind = false;
  bool keepShowing = true;
};

TEST_F(Form1Tips, ShownOverTheWindowAtEachShowingUntilClearedAndSaved) {
  ModalWatcher watcher = AnswerTips();
  StartPlayer();
  ASSERT_TRUE(HandleMessagesUntil([&] { return shown == 1; }, "the first tip"));
  EXPECT_TRUE(mainVisibleBehind);

  keepShowing = false;
  Restore();
  ASSERT_TRUE(HandleMessagesUntil([&] { return shown == 2; }, "the tip after a restore"));
  EXPECT_FALSE(ShowTips);
  ShowTips = true;
  LoadSettings();
  EXPECT_FALSE(ShowTips) << "saved";

  Restore();
  HandleMessages(false);  // runs what the showing queued
  EXPECT_EQ(shown, 2);
}

TEST_F(Form1Tips, NeverWhenStartedMinimized) {
  ModalWatcher watcher = AnswerTips();
  StartPlayer();
  ASSERT_TRUE(HandleMessagesUntil([&] { return shown == 1; }, "the first tip"));

  Form1->StartedMinimized = true;
  Restore();
  HandleMessages(false);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ShowTips);
}

}  // namespace
