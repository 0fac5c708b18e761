// The real main window over an emulated drive holding a small disc, with the virtual wave
// device, settings in a temporary folder and the four other windows made as the program makes
// them. The device's clock stands still until a test lets it run, so a track that starts
// playing stays playing: the streaming thread waits for the device after its first blocks.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTimer>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/disc_image.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"

class QIcon;
class QLabel;
class QMenu;
class QToolButton;
namespace emulated {
class EmulatedHostAdapter;
}

// The main window's buttons, by what they do (the numbers of their SpeedButtons).
enum class MainButton {
  PlayStop = 1,
  Reverse,
  Fast,
  NextTrack,
  PreviousTrack,
  Minimize,
  Tray,
  Output,
  Mode,
  Track,
  Velora,
};

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The windows made in the program's order; Form1 shown.
  void StartPlayer();
  // The status timer loads the disc: the player stops at track 1.
  void LoadDiscByTimer();
  // StartPlay on track n, then waits until the streaming thread has played its first blocks
  // and waits for the device: ElapsedSeconds is then 1 and stays, and the state stays
  // psPlaying. Commands that wait for the stream need LetDevicePlay() first.
  void PlayStalled(int n);
  // The device plays in real time from now on, so a track lasts its length and a stop's
  // handshake ends within a block's time.
  void LetDevicePlay();

  QToolButton* Button(MainButton Which) const;
  QLabel* Label(int n) const;

  // Set before SetUp: the tip of the day on in the settings, no drive at all.
  bool tipsAtStart = false;
  bool noDrive = false;
  TempConfigHome config;
  TempDir runtime;
  ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  // The player offers itself on the session bus it finds: none, unless a test brings its own.
  ScopedEnv noSessionBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
  TVirtualWaveDevice device;
  // Three audio tracks of eight seconds each.
  TestDiscImage disc{{{false, 600, 0}, {false, 600, 0}, {false, 600, 0}}};
  // Set before SetUp: the image the drive holds, when not that disc.
  std::string image;
  // The drive that holds it; none with noDrive.
  emulated::EmulatedHostAdapter* emulated = nullptr;
  // Steps the device's clock along with real time; last, so it stops first.
  std::jthread pacer;
};

// The player started with the disc loaded and stopped at track 1.
class LoadedForm1Test : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    StartPlayer();
    LoadDiscByTimer();
  }
};

// Runs Press and, while the menu it pops up is open, hands the menu to Inspect, then closes
// it. Returns whether a menu popped up.
bool WithPoppedUpMenu(const std::function<void()>& Press,
                      const std::function<void(QMenu*)>& Inspect);
// Chooses Item of an open popup menu as a click on it does: the menu closes, then the item
// fires.
void Choose(QMenu* Menu, int Item);

// Whether an icon shows the picture of a resource.
bool ShowsPicture(const QIcon& Icon, const char* Resource);
// Where a widget's top-left corner is on the screen.
QPoint ScreenTopLeft(const QWidget* Widget);

// Calls Handle with each modal window that opens while the object lives (a message box, a
// dialog); Handle must close it.
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> Handle);

 private:
  QTimer timer_;
};
