// The main window while it waits for the streaming thread or a drive, and the commands that
// act from the state the player is really in: a flood of bus calls answered in order, never
// nested; two quick presses of the tray button; Options... with the tray open; Play without a
// sound device; a recording that the disk cannot take; a drive command that hangs, on the tray
// button and at the program's end.
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_block.h"
#include "audio/effect_settings.h"
#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "audio/wav_container.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/message_box.h"
#include "player/player_commands.h"
#include "tests/gui/form1_fixture.h"
#include "tests/gui/support/private_bus.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "windows/main/main_window.h"
#include "windows/options/options_dialog.h"

namespace {

constexpr uint8_t kStartStopUnit = 0x1B;
constexpr uint8_t kReadCd = 0xBE;

// The player with its disc loaded; messages are noted instead of shown in boxes.
class Form1Waits : public LoadedForm1Test {
 protected:
  void SetUp() override {
    LoadedForm1Test::SetUp();
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override {
    ResetEffectSettings();
    LoadedForm1Test::TearDown();
  }

  void RecordInto(const std::string& Path) {
    EffectSettings.RecordFileName = Path;
    EffectSettings.RecordOn = true;
  }

  // The size of the recorded file and what its header says of it.
  struct WavSizes {
    uint64_t file;
    uint32_t riff, data;
  };
  static WavSizes SizesOf(const std::string& Path) {
    const std::string bytes = ReadFileText(Path);
    WavSizes sizes{bytes.size(), 0, 0};
    if (bytes.size() >= sizeof(TWavHeader)) {
      std::memcpy(&sizes.riff, bytes.data() + 4, 4);
      std::memcpy(&sizes.data, bytes.data() + 40, 4);
    }
    return sizes;
  }

  std::vector<std::string> messages;
  TempDir files;
};

// Options... with the tray open: no disc plays, so nothing stops, and the dialog and the
// labels go on showing that there is no disc.
TEST_F(Form1Waits, OptionsWhileTheTrayIsOpenKeepsNoDisc) {
  Form1->SpeedButton7Click();
  ASSERT_EQ(PlayState, psNoDisc);
  ASSERT_TRUE(TrayOpen);
  bool seen = false;
  ModalWatcher watcher([&](QWidget* modal) {
    if (modal != Form7) return;
    seen = true;
    EXPECT_EQ(PlayState, psNoDisc);
    Form7->findChild<QPushButton*>("Button1")->click();
  });
  Form1->OpenVelora1Click();
  EXPECT_TRUE(seen);
  EXPECT_EQ(PlayState, psNoDisc);
  Form1->ShowFP();
  EXPECT_EQ(Label(2)->text(), "00/00");
}

// Without a sound device, Play tries to open it, says "Open wave device fail!" once and stays
// stopped: nothing races through the disc.
TEST_F(Form1Waits, PlayWithoutASoundDeviceStaysStopped) {
  ACMWaveOut1.Close();
  const ScopedEnv noDevice("VELORA_AUDIO_DEVICE", "velora-test-no-such-device");
  QTest::mouseClick(Button(MainButton::PlayStop), Qt::LeftButton);
  EXPECT_EQ(PlayState, psStopped);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Open wave device fail!\n\nThe ALSA device "
                              "\"velora-test-no-such-device\" cannot be opened",
                              0),
            0u)
      << messages[0];
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
  Form1->Timer1Timer();
  EXPECT_EQ(Label(2)->text(), "00/03");
}

// A recording the file system cuts short (here its size limit) stops the player in Repeat all
// too, says once which file and why, and leaves the file with a header that counts its data.
TEST_F(Form1Waits, ARecordingCutShortStopsAndSaysWhyOnce) {
  const std::string wav = files.file("take.wav");
  RecordInto(wav);
  PlayMode = pmRepeatAll;
  {
    const ScopedFileSizeLimit limit(sizeof(TWavHeader) + 5 * kAudioBlockBytes + 1000);
    QTest::mouseClick(Button(MainButton::PlayStop), Qt::LeftButton);
    ASSERT_TRUE(HandleMessagesUntil([&] { return !messages.empty(); }, "the message"));
  }
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
  EXPECT_EQ(messages, std::vector<std::string>{"Can't write the wave file " + wav + ": " +
                                               std::strerror(EFBIG)});
  for (int tick = 0; tick < 5; ++tick)
    Form1->Timer1Timer();
  EXPECT_EQ(messages.size(), 1u) << "said once";
  EXPECT_EQ(PlayState, psStopped);
  const WavSizes sizes = SizesOf(wav);
  EXPECT_EQ(sizes.data, sizes.file - sizeof(TWavHeader));
  EXPECT_EQ(sizes.riff, sizes.file - 8);
}

// The tray button's START STOP UNIT hangs: while the window waits for the drive, its timers
// go on (the status display, painting), and the command ends by its time-out.
TEST_F(Form1Waits, TrayButtonWithAHangingDriveKeepsTheWindowAlive) {
  CdRom->FLongTimeout = 1500;
  emulated->Drive(0).HangNextCommand(kStartStopUnit);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  Form1->SpeedButton7Click();
  EXPECT_GE(ticks, 10) << "the window's timers stood still while the drive hung";
  EXPECT_EQ(PlayState, psNoDisc);
}

// Exit while the streaming thread's READ CD hangs: the close gives up on the drive at once and
// still finishes the recording, its header counting every byte after it.
TEST_F(Form1Waits, ExitWithAHangingReadFinishesTheRecording) {
  const std::string wav = files.file("take.wav");
  RecordInto(wav);
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(20));
  QTest::mouseClick(Button(MainButton::PlayStop), Qt::LeftButton);
  ASSERT_TRUE(HandleMessagesUntil(
      [&] { return SizesOf(wav).file >= sizeof(TWavHeader) + 3 * kAudioBlockBytes; },
      "a few blocks recorded"));
  emulated->Drive(0).HangNextCommand(kReadCd);
  emulated->Drive(0).WaitUntilHung();
  // Without the give-up the close would wait out the read's minute; the watchdog lets the drive
  // go after a while and notes that it had to.
  std::atomic<bool> closed{false}, released{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && !closed; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!closed) {
      released = true;
      emulated->Drive(0).ClearFaults();
    }
  });
  Form1->close();
  closed = true;
  watchdog.join();
  EXPECT_FALSE(released) << "the close waited for the hanging drive";
  EXPECT_FALSE(Recording);
  const WavSizes sizes = SizesOf(wav);
  EXPECT_GE(sizes.file, sizeof(TWavHeader) + 3 * kAudioBlockBytes);
  EXPECT_EQ(sizes.data, sizes.file - sizeof(TWavHeader));
  EXPECT_EQ(sizes.data % kAudioBlockBytes, 0u) << "whole blocks only";
  EXPECT_TRUE(messages.empty());
}

// Counts the mouse releases a widget is handed; a click's handler has run once the count the
// message loop sees has grown past it.
class ReleaseCount : public QObject {
 public:
  explicit ReleaseCount(QWidget* Widget) { Widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::MouseButtonRelease) ++count;
    return false;
  }
  int count = 0;
};

// A hurried double click as the window system hands it over: both clicks are queued before the
// first is handled, so the second reaches the window while the first click's command waits.
void QueueDoubleClick(QWidget* Button) {
  QWindow* window = Button->window()->windowHandle();
  const QPoint centre = Button->rect().center();
  const QPointF local = Button->mapTo(Button->window(), centre);
  const QPointF global = Button->mapToGlobal(centre);
  using Queued = QWindowSystemInterface::AsynchronousDelivery;
  for (int click = 0; click < 2; ++click) {
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
  }
}

// Stop, then Play, in one double click while recording from a slow drive: the play waits for
// the stop (its recording finished), then records anew; the recording never ends under a
// playing disc.
TEST_F(Form1Waits, StopThenPlayInADoubleClickRecordsOn) {
  const std::string wav = files.file("take.wav");
  RecordInto(wav);
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(50));
  QTest::mouseClick(Button(MainButton::PlayStop), Qt::LeftButton);
  ASSERT_TRUE(HandleMessagesUntil(
      [&] { return SizesOf(wav).file >= sizeof(TWavHeader) + 2 * kAudioBlockBytes; },
      "a few blocks recorded"));
  ReleaseCount releases(Button(MainButton::PlayStop));
  QueueDoubleClick(Button(MainButton::PlayStop));
  ASSERT_TRUE(HandleMessagesUntil([&] { return RecordedBytes.load() == 0; }, "the new take"));
  ASSERT_TRUE(HandleMessagesUntil([&] { return releases.count >= 2; }, "both clicks handled"));
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_TRUE(Recording) << "the disc plays while the recording has ended";
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPAUSE"));
  ASSERT_TRUE(HandleMessagesUntil([&] { return RecordedBytes.load() > 0; }, "the new take grows"));
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(0));
}

// Two hurried presses of the tray button while the disc plays: the second press waits until
// the first has stopped the disc and opened the tray, then closes it again, so the status
// timer finds the disc back. Taken inside the first press's stop (its wait for the streaming
// thread), the second would close a tray that was not open yet and the first would then open
// it, leaving the drive open under a player that believes it closed.
TEST_F(Form1Waits, TwoQuickTrayPressesBringTheDiscBack) {
  PlayStalled(1);
  LetDevicePlay();
  // Connected after the window's own handler, so it counts the presses that have run out.
  int handled = 0;
  QObject::connect(Button(MainButton::Tray), &QToolButton::clicked, [&] { ++handled; });
  QueueDoubleClick(Button(MainButton::Tray));
  ASSERT_TRUE(HandleMessagesUntil([&] { return handled == 2; }, "both presses"));
  EXPECT_FALSE(TrayOpen);
  ASSERT_TRUE(HandleMessagesUntil([] { return PlayState == psStopped; }, "the disc back",
                                  std::chrono::seconds(20)));
  Form1->Timer1Timer();
  EXPECT_EQ(Label(2)->text(), "00/03");
}

// The player on a session bus of the test's own, playing track 1.
class Form1Flood : public Form1Test {
 protected:
  void SetUp() override {
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon";
    Form1Test::SetUp();
    StartPlayer();
    LoadDiscByTimer();
    PlayStalled(1);
    LetDevicePlay();
  }

  static QDBusMessage Call(const char* Interface, const char* Member) {
    return QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.velora",
                                          "/org/mpris/MediaPlayer2", Interface, Member);
  }

  PrivateBus bus;
};

// Calls sent all at once: each Next waits for the streaming thread, and the calls that come
// meanwhile wait their turn (or are refused, past the bound) instead of running inside that
// wait. So the answers come in the order of the calls, and the player answers afterwards.
TEST_F(Form1Flood, CallsSentAtOnceAreAnsweredInOrderOrRefused) {
  constexpr int kCalls = 300;
  std::vector<int> answered;
  std::vector<int> refused;
  std::vector<QString> otherErrors;
  std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
  for (int i = 0; i < kCalls; ++i) {
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(
        bus.Client().asyncCall(Call("org.mpris.MediaPlayer2.Player", "Next")));
    QObject::connect(watcher.get(), &QDBusPendingCallWatcher::finished,
                     [&, i](QDBusPendingCallWatcher* call) {
                       if (!call->isError()) {
                         answered.push_back(i);
                       } else if (call->error().type() == QDBusError::LimitsExceeded) {
                         refused.push_back(i);
                       } else {
                         otherErrors.push_back(call->error().message());
                       }
                     });
    watchers.push_back(std::move(watcher));
  }
  ASSERT_TRUE(HandleMessagesUntil(
      [&] { return answered.size() + refused.size() + otherErrors.size() == kCalls; },
      "every call answered"));
  EXPECT_TRUE(otherErrors.empty()) << otherErrors.front().toStdString();
  EXPECT_TRUE(std::is_sorted(answered.begin(), answered.end())) << "an answer overtook another";
  EXPECT_FALSE(answered.empty());
  EXPECT_FALSE(refused.empty()) << "more calls than the bound, all waiting at once";

  QDBusMessage get =
      QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.velora", "/org/mpris/MediaPlayer2",
                                     "org.freedesktop.DBus.Properties", "Get");
  get << QString("org.mpris.MediaPlayer2.Player") << QString("PlaybackStatus");
  QDBusPendingCall status = bus.Client().asyncCall(get);
  ASSERT_TRUE(HandleMessagesUntil([&] { return status.isFinished(); }, "the status"));
  ASSERT_FALSE(status.isError()) << status.error().message().toStdString();
  EXPECT_EQ(status.reply().arguments().at(0).value<QDBusVariant>().variant().toString(), "Playing");
  EXPECT_EQ(CurrentTrack, 3) << "Next went on to the last track";
}

}  // namespace
