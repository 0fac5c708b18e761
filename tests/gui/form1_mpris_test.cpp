// The desktop's media controls on the real main window: each MPRIS call in each player state
// against the player's own commands, what MPRIS shows of the state, the playback mode both
// ways, the track's metadata and titles, seeking within the track, the tool tip, and the
// service that the window offers on a session bus from its start to its close.
#include <gtest/gtest.h>

#include <QAction>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "audio/audio_block.h"
#include "audio/stream_state.h"
#include "audio/wave_out.h"
#include "player/disc_titles.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/gui/form1_fixture.h"
#include "tests/gui/support/notification_stand_in.h"
#include "tests/gui/support/private_bus.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/parts/tray_icon.h"

namespace {

using TCall = std::function<void()> TMprisPlayer::*;

// The disc loaded, the status timer stopped so that a state set by hand stays, no titles.
class Form1Mpris : public LoadedForm1Test {
 protected:
  void SetUp() override {
    LoadedForm1Test::SetUp();
    // Stopped only after the base's SetUp, which relies on this timer to load the disc.
    Form1->Timer1.stop();
    DiscTitles = {};
  }
  void TearDown() override {
    LoadedForm1Test::TearDown();
    // Cleared after the window is gone as well as before the test, since the titles are global and
    // would otherwise show in the next test's menus and metadata.
    DiscTitles = {};
  }

  // A reference to the window's own object, so the calls reach the same functions that the service
  // on the bus would call.
  TMprisPlayer& Mpris() { return Form1->MediaControls; }
  // Returns a snapshot by value. It does not follow later changes, so a test asks again after each
  // step.
  TMprisStatus Status() { return Mpris().Status(); }

  // The player in State at track 2: playing for real, the other states set by hand.
  void Enter(TPlayState State) {
    if (State == psPlaying || State == psPaused) {
      PlayStalled(2);
      LetDevicePlay();  // commands wait for the stream
      if (State == psPaused) PausePlay();
      return;
    }
    CurrentTrack = 2;
    PlayState = State;
  }
};

// One call made in one state, with the state and track it must leave behind.
struct CommandCase {
  const char* name;
  TPlayState from;
  // A pointer to one of the player's function members, not a function: it has to be joined with an
  // object before it can be called.
  TCall call;
  TPlayState state;
  int32_t track;
  const char* picture;  // the Play/stop button's, when the call shows one
};

class MprisCommands : public Form1Mpris, public testing::WithParamInterface<CommandCase> {};

TEST_P(MprisCommands, AsThePlayersOwnCommands) {
  const CommandCase& c = GetParam();
  Enter(c.from);
  (Mpris().*c.call)();
  EXPECT_EQ(PlayState, c.state);
  EXPECT_EQ(CurrentTrack, c.track);
  // Null means that the picture is not checked, not that the button has none.
  if (c.picture) {
    EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), c.picture));
  }
}

constexpr TCall kPlay = &TMprisPlayer::Play, kPause = &TMprisPlayer::Pause,
                kPlayPause = &TMprisPlayer::PlayPause, kStop = &TMprisPlayer::Stop,
                kNext = &TMprisPlayer::Next, kPrevious = &TMprisPlayer::Previous;
// The button shows what a press would do, so a playing track has the pause picture and a stopped
// one the play picture.
const char* const kPlaying = ":/BMPPAUSE";
const char* const kStopped = ":/BMPPLAY";

const CommandCase kCommands[] = {
    {"PlayingPlay", psPlaying, kPlay, psPlaying, 2, kPlaying},
    {"PlayingPause", psPlaying, kPause, psPaused, 2, kStopped},
    {"PlayingPlayPause", psPlaying, kPlayPause, psPaused, 2, kStopped},
    {"PlayingStop", psPlaying, kStop, psStopped, 2, kStopped},
    {"PlayingNext", psPlaying, kNext, psPlaying, 3, kPlaying},
    {"PlayingPrevious", psPlaying, kPrevious, psPlaying, 1, kPlaying},
    {"StoppedPlay", psStopped, kPlay, psPlaying, 2, kPlaying},
    {"StoppedPause", psStopped, kPause, psStopped, 2, nullptr},
    {"StoppedPlayPause", psStopped, kPlayPause, psPlaying, 2, kPlaying},
    {"StoppedStop", psStopped, kStop, psStopped, 2, nullptr},
    {"StoppedNext", psStopped, kNext, psStopped, 2, nullptr},
    {"StoppedPrevious", psStopped, kPrevious, psStopped, 2, nullptr},
    // Paused, the player acts as stopped at its place: Next and Previous do nothing.
    {"PausedPlay", psPaused, kPlay, psPlaying, 2, kPlaying},
    {"PausedPause", psPaused, kPause, psPaused, 2, kStopped},
    {"PausedPlayPause", psPaused, kPlayPause, psPlaying, 2, kPlaying},
    {"PausedStop", psPaused, kStop, psStopped, 2, kStopped},
    {"PausedNext", psPaused, kNext, psPaused, 2, kStopped},
    {"PausedPrevious", psPaused, kPrevious, psPaused, 2, kStopped},
    // The moment between two tracks shows as playing: Pause pauses before the sequence moves
    // on, Stop stops it.
    {"TrackEndPlay", psTrackEnd, kPlay, psTrackEnd, 2, nullptr},
    {"TrackEndPause", psTrackEnd, kPause, psPaused, 2, kStopped},
    {"TrackEndPlayPause", psTrackEnd, kPlayPause, psPaused, 2, kStopped},
    {"TrackEndStop", psTrackEnd, kStop, psStopped, 2, kStopped},
    {"TrackEndNext", psTrackEnd, kNext, psTrackEnd, 3, nullptr},
    {"TrackEndPrevious", psTrackEnd, kPrevious, psTrackEnd, 2, nullptr},
    {"NoDiscPlay", psNoDisc, kPlay, psNoDisc, 2, kStopped},
    {"NoDiscPause", psNoDisc, kPause, psNoDisc, 2, nullptr},
    {"NoDiscPlayPause", psNoDisc, kPlayPause, psNoDisc, 2, kStopped},
    {"NoDiscStop", psNoDisc, kStop, psNoDisc, 2, nullptr},
    {"NoDiscNext", psNoDisc, kNext, psNoDisc, 2, nullptr},
    {"NoDiscPrevious", psNoDisc, kPrevious, psNoDisc, 2, nullptr},
    {"ReadErrorPlay", psReadError, kPlay, psReadError, 2, kStopped},
    {"ReadErrorPause", psReadError, kPause, psReadError, 2, nullptr},
    {"ReadErrorPlayPause", psReadError, kPlayPause, psReadError, 2, kStopped},
    {"ReadErrorStop", psReadError, kStop, psReadError, 2, nullptr},
    {"ReadErrorNext", psReadError, kNext, psReadError, 2, nullptr},
    {"ReadErrorPrevious", psReadError, kPrevious, psReadError, 2, nullptr},
};

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores and wants each one unique.
INSTANTIATE_TEST_SUITE_P(States, MprisCommands, testing::ValuesIn(kCommands),
                         [](const auto& param) { return std::string(param.param.name); });

struct ShownCase {
  const char* name;
  TPlayState state;
  TPlayMode mode;
  const char* status;
  // The table fills these by position, so their order here must match the order of the values in
  // each row.
  bool play, pause, next, previous, seek, control;
};

class MprisShows : public Form1Mpris, public testing::WithParamInterface<ShownCase> {};

// Each Can... is true exactly when its call would do something, but CanPlay, which is true
// while a disc plays, also between two of its tracks, as CanPause and PlaybackStatus are.
TEST_P(MprisShows, StatusAndWhatWouldDoSomething) {
  const ShownCase& c = GetParam();
  // The mode is set before the state is entered, because for psPlaying a real stream starts there
  // and should run in the mode under test.
  PlayMode = c.mode;
  Enter(c.state);
  const TMprisStatus status = Status();
  EXPECT_EQ(status.PlaybackStatus, c.status);
  EXPECT_EQ(status.CanPlay, c.play);
  EXPECT_EQ(status.CanPause, c.pause);
  EXPECT_EQ(status.CanGoNext, c.next);
  EXPECT_EQ(status.CanGoPrevious, c.previous);
  EXPECT_EQ(status.CanSeek, c.seek);
  EXPECT_EQ(status.CanControl, c.control);
}

// A rip has the drive: the player's commands would do nothing, and none is offered.
TEST_F(Form1Mpris, NothingIsOfferedWhileARipHasTheDrive) {
  Enter(psStopped);
  ASSERT_TRUE(Status().CanPlay);
  DriveLentToRip = true;
  const TMprisStatus status = Status();
  DriveLentToRip = false;
  EXPECT_FALSE(status.CanPlay);
  EXPECT_FALSE(status.CanControl);
  EXPECT_TRUE(Status().CanPlay) << "offered again once the rip has ended";
}

const ShownCase kShown[] = {
    {"NoDisc", psNoDisc, pmNormal, "Stopped", false, false, false, false, false, false},
    {"Stopped", psStopped, pmNormal, "Stopped", true, false, false, false, false, true},
    {"Playing", psPlaying, pmNormal, "Playing", true, true, true, true, true, true},
    {"TrackEnd", psTrackEnd, pmNormal, "Playing", true, true, true, false, false, true},
    {"Paused", psPaused, pmNormal, "Paused", true, false, false, false, false, true},
    {"ReadError", psReadError, pmNormal, "Stopped", false, false, false, false, false, false},
    // Play in Program mode with an empty list plays nothing.
    {"EmptyProgram", psStopped, pmProgram, "Stopped", false, false, false, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(States, MprisShows, testing::ValuesIn(kShown),
                         [](const auto& param) { return std::string(param.param.name); });

// The media controls' volume is the wave output's, which the effects panel's trackbar sets and
// shows: written there, the device scales by it, MPRIS reads it back and the trackbar follows.
TEST_F(Form1Mpris, VolumeIsTheEffectsPanelsVolume) {
  auto* trackBar = Form4->findChild<QSlider*>("TrackBar1");
  ASSERT_NE(trackBar, nullptr);
  const struct {
    double level;
    waveout::DWORD word;
    int position;
  } cases[] = {
      {0.5, 0x80008000, 5}, {0.0, 0, 0}, {-1.0, 0, 0}, {2.0, 0xFFFFFFFF, 10}, {0.3, 0x4CCC4CCC, 3}};
  for (const auto& c : cases) {
    Mpris().SetVolume(c.level);
    waveout::DWORD word = 0;
    ASSERT_EQ(waveout::waveOutGetVolume(WaveOutHandle, &word), waveout::MMSYSERR_NOERROR);
    EXPECT_EQ(word, c.word) << c.level;
    EXPECT_NEAR(Status().Volume, std::clamp(c.level, 0.0, 1.0), 1e-4) << c.level;
    EXPECT_EQ(trackBar->value(), c.position) << c.level;
  }
  // And the other way: the trackbar's step is what MPRIS shows.
  trackBar->setValue(7);
  EXPECT_NEAR(Status().Volume, 0.7, 1e-4);
}

TEST_F(Form1Mpris, LoopStatusAndShuffleShowTheMode) {
  const std::tuple<TPlayMode, const char*, bool> modes[] = {
      {pmNormal, "None", false}, {pmRepeatOne, "Track", false}, {pmRepeatAll, "Playlist", false},
      {pmRandom, "None", true},  {pmProgram, "None", false},
  };
  // Normal, Random and Program all show the loop as "None", and Shuffle tells only Random apart.
  // Program therefore looks like Normal from outside, which matters when a mode is set through
  // these values.
  for (const auto& [mode, loop, shuffle] : modes) {
    PlayMode = mode;
    EXPECT_EQ(Status().LoopStatus, loop) << mode;
    EXPECT_EQ(Status().Shuffle, shuffle) << mode;
  }
}

struct ModeCase {
  const char* name;
  TPlayMode from;
  // Takes the player as an argument because the table is built before any window exists.
  std::function<void(TMprisPlayer&)> set;
  TPlayMode mode;
};

class MprisSetsMode : public Form1Mpris, public testing::WithParamInterface<ModeCase> {};

// Writing what is shown already changes nothing; anything else chooses the mode it stands for.
TEST_P(MprisSetsMode, AsTheModeMenu) {
  PlayMode = GetParam().from;
  GetParam().set(Mpris());
  EXPECT_EQ(PlayMode, GetParam().mode);
  // Choosing a mode this way must not start a stopped player, and none of these cases may open the
  // program editor.
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_FALSE(Form5->isVisible());
}

// Returns the call with its value bound in. The pointer is what gets copied, so Value must outlive
// the table, as the string literals used below do.
auto Loop(const char* Value) {
  return [Value](TMprisPlayer& Player) { Player.SetLoopStatus(Value); };
}
auto Shuffle(bool Value) {
  return [Value](TMprisPlayer& Player) { Player.SetShuffle(Value); };
}

// Random already shows "None", so writing "None" keeps it, while "Track" leaves it for Repeat one.
// In the same way Shuffle off turns Random into Normal but leaves Repeat all alone, where it was
// off already. A loop value that is not known changes nothing.
const ModeCase kModes[] = {
    {"NormalLoopTrack", pmNormal, Loop("Track"), pmRepeatOne},
    {"NormalLoopPlaylist", pmNormal, Loop("Playlist"), pmRepeatAll},
    {"RepeatAllLoopNone", pmRepeatAll, Loop("None"), pmNormal},
    {"RepeatOneLoopPlaylist", pmRepeatOne, Loop("Playlist"), pmRepeatAll},
    {"RandomLoopNone", pmRandom, Loop("None"), pmRandom},
    {"RandomLoopTrack", pmRandom, Loop("Track"), pmRepeatOne},
    {"ProgramLoopNone", pmProgram, Loop("None"), pmProgram},
    {"ProgramLoopPlaylist", pmProgram, Loop("Playlist"), pmRepeatAll},
    {"NormalLoopUnknown", pmNormal, Loop("Sometimes"), pmNormal},
    {"NormalShuffleOn", pmNormal, Shuffle(true), pmRandom},
    {"RepeatOneShuffleOn", pmRepeatOne, Shuffle(true), pmRandom},
    {"ProgramShuffleOn", pmProgram, Shuffle(true), pmRandom},
    {"RandomShuffleOff", pmRandom, Shuffle(false), pmNormal},
    {"RepeatAllShuffleOff", pmRepeatAll, Shuffle(false), pmRepeatAll},
};

INSTANTIATE_TEST_SUITE_P(Modes, MprisSetsMode, testing::ValuesIn(kModes),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Form1Mpris, ModeSetWhilePlayingGoesOnPlayingAndTheMenuMarksIt) {
  Enter(psPlaying);
  Mpris().SetLoopStatus("Track");
  EXPECT_EQ(PlayMode, pmRepeatOne);
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_EQ(CurrentTrack, 2);
  // Builds the menu afresh to show that the mode set from outside is the one the window itself
  // marks. The caller owns the menu and deletes it.
  QMenu* menu = Form1->BuildModeMenu();
  EXPECT_EQ(menu->actions().at(1)->text(), "> Repeat one");
  delete menu;
}

// The mode menu does not open without a disc or between tracks, and neither do these.
TEST_F(Form1Mpris, ModeIsNotSetWhenTheMenuWouldNotOpen) {
  // The mode is not reset between the rounds and need not be: it has to stay pmNormal through all
  // of them, so a change in one round would show.
  for (TPlayState state : {psNoDisc, psTrackEnd, psReadError}) {
    Enter(state);
    Mpris().SetLoopStatus("Playlist");
    Mpris().SetShuffle(true);
    EXPECT_EQ(PlayMode, pmNormal) << state;
  }
}

TEST_F(Form1Mpris, MetadataOfTheTrackFromTheTrackTable) {
  const TMprisTrack track = Status().Track;
  // The last part of the path is the track's number. SetPosition compares this Id with the track
  // that is playing.
  EXPECT_EQ(track.Id, "/org/velora/track/1");
  EXPECT_EQ(track.Number, 1);
  // A disc has 75 frames to a second, so 600 / 75 = 8 seconds, given in microseconds.
  EXPECT_EQ(track.LengthUs, 8'000'000);  // 600 frames
  EXPECT_EQ(track.Title, "");
  EXPECT_TRUE(track.Artists.empty());
  EXPECT_EQ(track.Album, "");

  Enter(psNoDisc);
  // Compared with a default track, so every field must be empty and not just the Id.
  EXPECT_EQ(Status().Track, TMprisTrack{});
}

TEST_F(Form1Mpris, MetadataWithTheDiscsTitles) {
  DiscTitles.Title = "The album";
  DiscTitles.Performer = "The band";
  DiscTitles.TrackTitles[2] = "Second";
  DiscTitles.TrackTitles[3] = "Þriðji “ヴォーカル”";
  DiscTitles.TrackPerformers[3] = "椎名林檎";
  DiscTitles.CoverPath = "/cache/velora/cover.png";
  Enter(psPlaying);
  EXPECT_EQ(Status().Track, (TMprisTrack{"/org/velora/track/2",
                                         2,
                                         8'000'000,
                                         "Second",
                                         {"The band"},
                                         "The album",
                                         {"The band"},
                                         "/cache/velora/cover.png"}));
  Mpris().Next();
  EXPECT_EQ(Status().Track, (TMprisTrack{"/org/velora/track/3",
                                         3,
                                         8'000'000,
                                         "Þriðji “ヴォーカル”",
                                         {"椎名林檎"},
                                         "The album",
                                         {"The band"},
                                         "/cache/velora/cover.png"}));
}

TEST_F(Form1Mpris, PositionIsTheElapsedTimeWhilePlaying) {
  EXPECT_EQ(Status().PositionUs, 0);
  PlayStalled(2);
  // ElapsedSeconds is 1 and stays so while the stream waits for the device; the position is that
  // second in microseconds.
  EXPECT_EQ(Status().PositionUs, 1'000'000);
}

struct SeekCase {
  const char* name;
  std::function<void(TMprisPlayer&)> call;
  int32_t landing;  // ElapsedSeconds after the move; -1: ignored
};

class MprisSeeks : public Form1Mpris, public testing::WithParamInterface<SeekCase> {};

// Track 2 (8 s) plays at one second and waits for the device. Once a skip is in the mailbox
// the device plays three blocks, enough for the stream to take it and play a block from the
// new place: ElapsedSeconds then tells where it landed. A skip that would leave the track the
// stream ignores, and ElapsedSeconds stays.
TEST_P(MprisSeeks, WithinTheTrack) {
  PlayStalled(2);
  // A marker that shows whether the call wrote SkipFrames at all. It has to be set before the call
  // and before the thread below starts.
  constexpr int32_t kUntouched = 12345;
  SkipFrames = kUntouched;
  // The clock is stepped from a second thread because the call runs on this one and may wait for
  // the stream, which cannot move while the clock stands still.
  std::jthread steps([this](std::stop_token Stop) {
    // An ignored seek puts nothing in the mailbox, so this loop would never end by itself. The
    // jthread's destructor asks it to stop when the test returns.
    while (!Stop.stop_requested() && StreamMailbox != scSkip)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Checked again because the loop also ends on a stop request, and then no skip is waiting and
    // the clock must stay where it is.
    if (!Stop.stop_requested()) device.Clock().Step(3 * PlayingTime(kAudioBlockBytes));
  });

  GetParam().call(Mpris());

  if (GetParam().landing < 0) {
    // An ignored move must stop before it writes anything, not merely leave the time unchanged.
    EXPECT_EQ(SkipFrames, kUntouched);
    EXPECT_EQ(ElapsedSeconds, 1);
    return;
  }
  // The stream lands some time after the call, so messages are handled until the time leaves 1.
  // For that reason no row can use 1 as its landing.
  EXPECT_TRUE(HandleMessagesUntil([] { return ElapsedSeconds != 1; }, "the skip to land"));
  EXPECT_EQ(ElapsedSeconds, GetParam().landing);
}

// A distance from the present place, in microseconds; negative goes back.
auto SeekBy(int64_t Us) {
  return [Us](TMprisPlayer& Player) { Player.Seek(Us); };
}
// A place counted from the start of the track, together with the Id of the track it is meant for.
auto MoveTo(const char* Id, int64_t Us) {
  return [Id, Us](TMprisPlayer& Player) { Player.SetPosition(Id, Us); };
}

// All rows start at 1 second of 8. Seek by 3 seconds lands at 1 + 3 = 4. A Seek out of range is
// held within the track: back by 10 lands at 0, and forward by 100 lands at 6, short of the end.
// SetPosition instead ignores a place outside the track, such as 8.1 seconds or -1 microsecond,
// and an Id that is not the current track's; exactly 8 seconds is still accepted and also lands at
// 6.
const SeekCase kSeeks[] = {
    {"Forward", SeekBy(3'000'000), 4},
    {"PastTheEndStopsShortOfIt", SeekBy(100'000'000), 6},
    {"BeforeTheStartGoesToIt", SeekBy(-10'000'000), 0},
    {"ToAPlace", MoveTo("/org/velora/track/2", 5'000'000), 5},
    {"ToTheStart", MoveTo("/org/velora/track/2", 0), 0},
    {"ToTheEndStopsShortOfIt", MoveTo("/org/velora/track/2", 8'000'000), 6},
    {"PastTheEndIgnored", MoveTo("/org/velora/track/2", 8'100'000), -1},
    {"BeforeTheStartIgnored", MoveTo("/org/velora/track/2", -1), -1},
    {"AnotherTrackIgnored", MoveTo("/org/velora/track/1", 2'000'000), -1},
};

INSTANTIATE_TEST_SUITE_P(Moves, MprisSeeks, testing::ValuesIn(kSeeks),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Form1Mpris, SeekWhileStoppedLeavesNoTrace) {
  constexpr int32_t kUntouched = 12345;
  SkipFrames = kUntouched;
  Mpris().Seek(3'000'000);
  // The Id is that of the current track and the place lies within it, so the stopped state alone
  // is what makes the call do nothing.
  Mpris().SetPosition("/org/velora/track/1", 3'000'000);
  EXPECT_EQ(SkipFrames, kUntouched);
}

TEST_F(Form1Mpris, ToolTipNamesThePlayingTrackWhenTheDiscHasTitles) {
  Enter(psPlaying);
  // The fixture stopped the timer, so its handler is called by hand after each change to bring the
  // tool tip up to date.
  Form1->Timer1Timer();
  // Playing alone is not enough: without a title the tip stays the bare name, with no track
  // number.
  EXPECT_EQ(Form1->TrayIcon1->ToolTip(), "Velora");

  DiscTitles.TrackTitles[2] = "Second";
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->TrayIcon1->ToolTip(), "Velora - 02 Second");
  DiscTitles.Performer = "The band";
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->TrayIcon1->ToolTip(), "Velora - 02 Second - The band");

  // The device's clock is running since Enter, so the stop can finish. The titles are still set
  // here, which shows that the tip depends on the state too.
  StopPlay();
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->TrayIcon1->ToolTip(), "Velora");
}

TEST_F(Form1Mpris, ToolTipIsCutAtSixtyTwoCharacters) {
  std::string title;
  // Each of these letters takes two bytes in UTF-8. A cut that counted bytes would keep fewer of
  // them, or could split one in half.
  for (int i = 0; i < 60; ++i)
    title += "é";
  DiscTitles.TrackTitles[2] = title;
  Enter(psPlaying);
  Form1->Timer1Timer();
  const QString tip = QString::fromStdString(Form1->TrayIcon1->ToolTip());
  EXPECT_EQ(tip.size(), 62);
  // "Velora - 02 " takes 12 characters, which leaves 50 of the 60 letters: 12 + 50 = 62.
  EXPECT_EQ(tip, "Velora - 02 " + QString(50, QChar(0xE9)));
}

TEST_F(Form1Mpris, RaiseShowsTheHiddenWindow) {
  // Makes the minimize hide the window, so that Raise has something to bring back; without a
  // notification area it would go to the taskbar instead.
  Form1->notificationArea_ = [] { return true; };
  QTest::mouseClick(Button(MainButton::Minimize), Qt::LeftButton);
  ASSERT_FALSE(Form1->isVisible());
  Mpris().Raise();
  EXPECT_TRUE(Form1->isVisible());
}

// The window closes after the call has returned, through its own close: the player stops.
TEST_F(Form1Mpris, QuitClosesTheWindowAfterTheCall) {
  Enter(psPlaying);
  Mpris().Quit();
  // Still open right after the call: the close waits for the message loop, so a caller on the bus
  // can get its reply before the service goes.
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(HandleMessagesUntil([] { return !Form1->isVisible(); }, "the window to close"));
  EXPECT_EQ(PlayState, psStopped);
}

// The player started with a session bus of its own.
class Form1OnBus : public Form1Test {
 protected:
  void SetUp() override {
    // Skips before the base's SetUp, so no settings are saved and no drive is installed. TearDown
    // still runs after a skip and has to cope with a Form1 that was never made.
    if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon";
    Form1Test::SetUp();
  }

  bool Offered() {
    // Asks the bus and not the player, so the name counts as offered only when other programs
    // could find it.
    return bus.Client().interface()->isServiceRegistered("org.mpris.MediaPlayer2.velora").value();
  }

  // As a member of the derived class it is built after the base's members, among them the one that
  // takes the session bus address away, and it goes before they do.
  PrivateBus bus;
};

TEST_F(Form1OnBus, OfferedFromTheStartSignalledOnTheTimerAndWithdrawnByQuit) {
  // Called here and not in SetUp, so the check that follows sees the service before a disc has
  // been loaded.
  StartPlayer();
  EXPECT_TRUE(Offered());
  LoadDiscByTimer();
  // D-Bus keeps the messages of one sender in order, so once the service has answered, the signals
  // it sent before have arrived too.
  bus.RoundTrip("org.mpris.MediaPlayer2.velora");
  ASSERT_FALSE(bus.Signals().isEmpty()) << "no PropertiesChanged for the loaded disc";
  EXPECT_EQ(bus.Signals().last().member(), "PropertiesChanged");

  // The service runs on this same thread, so a blocking call would wait for a reply that could not
  // be sent. The call is made without waiting, and the message loop below serves both sides.
  QDBusPendingCall quit = bus.Client().asyncCall(
      QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.velora", "/org/mpris/MediaPlayer2",
                                     "org.mpris.MediaPlayer2", "Quit"));
  EXPECT_TRUE(HandleMessagesUntil([&] { return quit.isFinished() && !Form1->isVisible(); },
                                  "Quit to close the window"));
  // A finished call without an error means that the reply got out before the closing window
  // withdrew the service.
  EXPECT_FALSE(quit.isError());
  EXPECT_FALSE(Offered());
}

// Track notices, switched on in the settings, go to the desktop's notification service (a
// stand-in on the bus): one for each track that starts, each taking the place of the one
// before, with the title and the cover; a pause and its resume tell nothing new.
TEST_F(Form1OnBus, EachTrackThatStartsIsNoticedWhenSwitchedOn) {
  TNotificationStandIn service;
  ASSERT_TRUE(service.Register(bus.Client()));
  StartPlayer();
  LoadDiscByTimer();
  const std::string cover = runtime.file("cover.jpg");
  DiscTitles.TrackTitles[2] = "Second light";
  DiscTitles.Title = "Demo";
  DiscTitles.CoverPath = cover;
  auto noticed = [&](std::size_t Count) {
    return HandleMessagesUntil([&] { return service.Notices.size() >= Count; }, "the notices");
  };

  // Switched off: track 1 starts unnoticed.
  PlayStalled(1);
  LetDevicePlay();
  Form1->Timer1Timer();
  StopPlay();
  Form1->Timer1Timer();
  NotifyTracks = true;
  CurrentTrack = 2;
  StartPlay();
  Form1->Timer1Timer();
  ASSERT_TRUE(noticed(1));
  const TNotice& first = service.Notices[0];
  EXPECT_EQ(first.AppName, "Velora");
  EXPECT_EQ(first.ReplacesId, 0u);
  EXPECT_EQ(first.Summary, "Second light");
  EXPECT_EQ(first.Body, "Demo");
  EXPECT_EQ(first.Hints.value("image-path").toString(),
            QUrl::fromLocalFile(QString::fromStdString(cover)).toString());

  PausePlay();
  Form1->Timer1Timer();
  ResumePlay();
  Form1->Timer1Timer();
  RunPlayerCommand(pcNext);
  Form1->Timer1Timer();
  ASSERT_TRUE(noticed(2));
  // The stand-in has answered every notice sent before the last one.
  EXPECT_EQ(service.Notices.size(), 2u) << "track 1 with the setting off, or the pause, noticed";
  EXPECT_EQ(service.Notices[1].Summary, "Track 03");
  EXPECT_EQ(service.Notices[1].ReplacesId, 1u) << "the second notice does not replace the first";
  NotifyTracks = false;
  DiscTitles = {};
}

}  // namespace
