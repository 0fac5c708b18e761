/*
 * Builds the player up for each GUI test, drives it and takes it down again. SetUp resets the
 * global state, saves the settings and installs the emulated drive; this must come before
 * StartPlayer makes the windows. The device's clock moves only when the pacer thread steps it or
 * TearDown sets it free, and until then a playing stream stays blocked. The menu and modal window
 * helpers work through timers, which fire inside the event loop that the tested code itself is
 * running.
 */
#include "tests/gui/form1_fixture.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <memory>

#include "audio/wave_out.h"
#include "platform/aspi/host_adapter.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/player_reset.h"
#include "settings/settings.h"
#include "windows/main/main_window.h"
#include "windows/program_windows.h"

void Form1Test::SetUp() {
  ResetPlayer();
  ResetSettings();
  // The settings file the player loads: the tip of the day as the test wants it.
  ShowTips = tipsAtStart;
  ASSERT_TRUE(SaveSettings());
  aspi::HostAdapterList adapters;
  if (!noDrive) {
    auto adapter = std::make_unique<emulated::EmulatedHostAdapter>(
        std::vector<std::string>{image.empty() ? disc.cuePath() : image});
    // The plain pointer is taken before the list becomes the owner. With noDrive it stays null and
    // the list stays empty.
    emulated = adapter.get();
    adapters.push_back(std::move(adapter));
  }
  aspi::InstallHostAdapters(std::move(adapters));
}

void Form1Test::StartPlayer() {
  CreateProgramWindows();
  Form1->show();
}

void Form1Test::TearDown() {
  // Whatever the test left waiting for the device goes on, so the stop's handshake ends.
  pacer = {};
  // The pacer thread has been stopped and joined by the assignment above, so nothing else steps
  // the clock now.
  device.Clock().RunFree();
  if (Form1) Form1->close();
  DestroyProgramWindows();
  SetMessageHandler({});
  aspi::InstallHostAdapters({});
}

void Form1Test::LoadDiscByTimer() {
  ASSERT_TRUE(HandleMessagesUntil([] { return PlayState != psNoDisc; }, "the disc to load"));
  // A read error would end the wait above as well, so the state reached is checked too.
  ASSERT_EQ(PlayState, psStopped);
}

void Form1Test::PlayStalled(int n) {
  CurrentTrack = n;
  StartPlay();
  // Five blocks on the device and the sixth waiting for room: 80 frames played, one second.
  ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 6 && ElapsedSeconds == 1; },
                                  "the stream to wait for the device"));
  ASSERT_EQ(PlayState, psPlaying);
}

void Form1Test::LetDevicePlay() {
  // A second call keeps the running thread instead of starting another.
  if (pacer.joinable()) return;
  pacer = std::jthread([this](std::stop_token stop) {
    constexpr auto kStep = std::chrono::milliseconds(5);
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(kStep);
      device.Clock().Step(kStep);
    }
  });
}

QToolButton* Form1Test::Button(MainButton Which) const {
  return Form1->findChild<QToolButton*>(QString("SpeedButton%1").arg(static_cast<int>(Which)));
}

QLabel* Form1Test::Label(int n) const {
  return Form1->findChild<QLabel*>(QString("Label%1").arg(n));
}

// Opening the menu may block Press until the menu closes, so the look is timed before Press runs
// and happens inside the menu's own loop. The QPointer is needed because Inspect may cause the
// menu to be deleted.
bool WithPoppedUpMenu(const std::function<void()>& Press,
                      const std::function<void(QMenu*)>& Inspect) {
  bool poppedUp = false;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poppedUp = true;
    Inspect(menu);
    if (menu && menu->isVisible()) menu->close();
  });
  look.start(0);
  Press();
  // A press that popped nothing up leaves the look to the next pass of the loop.
  if (look.isActive()) HandleMessagesUntil([&] { return !look.isActive(); }, "the menu look");
  return poppedUp;
}

// Item counts from 0 and separators count too: in the track menu, 2 is track 3.
void Choose(QMenu* Menu, int Item) {
  QAction* action = Menu->actions().at(Item);
  Menu->hide();
  action->trigger();
}

// Both pictures are brought to one format, since images of different formats do not compare equal.
// A resource that fails to load gives false, so it cannot match an empty icon.
bool ShowsPicture(const QIcon& Icon, const char* Resource) {
  const QImage expected = QImage(Resource).convertToFormat(QImage::Format_ARGB32);
  return !expected.isNull() &&
         Icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

QPoint ScreenTopLeft(const QWidget* Widget) {
  return Widget->mapToGlobal(QPoint(0, 0));
}

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> Handle) {
  QObject::connect(&timer_, &QTimer::timeout, [Handle = std::move(Handle)] {
    if (QWidget* modal = QApplication::activeModalWidget()) Handle(modal);
  });
  // Looks every 10 ms, so a window that Handle leaves open is handed to it again.
  timer_.start(10);
}
