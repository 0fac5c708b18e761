// The status timer's reactions: what follows a track end in each mode, a read failure, and
// the polling for a disc.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "audio/recorder.h"
#include "audio/vis_feed.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/player_reset.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/fake_stream.h"
#include "tests/support/made_up_tracks.h"
#include "tests/support/virtual_wave_device.h"

namespace {

constexpr int kTracks = 4;

class CheckPlayStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlayer();
    ResetSettings();
    FillMadeUpTracks(kTracks);
    SetPlayButtonPictureHandler([this](const char* name) { pictures.emplace_back(name); });
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    OpenWaveOutput();
  }
  void TearDown() override {
    ACMWaveOut1.Close();
    SetMessageHandler({});
    SetPlayButtonPictureHandler({});
  }

  std::vector<std::string> pictures;
  std::vector<std::string> messages;
  TVirtualWaveDevice device;
  FakeStreamThread stream;
};

struct TrackEndCase {
  const char* name;
  TPlayMode mode;
  int current;
  std::vector<int> program;
  int index;
  TPlayState expectedState;
  int expectedCurrent;
  int expectedIndex;
  std::vector<std::string> expectedTaken;
  const char* expectedPicture;
};

class TrackEndTable : public CheckPlayStateTest,
                      public ::testing::WithParamInterface<TrackEndCase> {};

TEST_P(TrackEndTable, MovesOnOrStopsByMode) {
  const TrackEndCase& c = GetParam();
  PlayMode = c.mode;
  CurrentTrack = c.current;
  SetProgramList(c.program, c.index);
  PlayState = psTrackEnd;

  CheckPlayState();

  EXPECT_EQ(PlayState, c.expectedState);
  EXPECT_EQ(CurrentTrack, c.expectedCurrent);
  EXPECT_EQ(ProgramList.Index, c.expectedIndex);
  EXPECT_EQ(stream.Taken(), c.expectedTaken);
  EXPECT_EQ(pictures, std::vector<std::string>{c.expectedPicture});
}

// clang-format off
// name, mode, track, program, index -> state, track, index, taken, picture
const TrackEndCase kTrackEndCases[] = {
    {"NormalGoesOn", pmNormal, 2, {}, 0, psPlaying, 3, 0, {LoadOf(3), LoadOf(3)}, "BMPPAUSE"},
    {"NormalStopsAfterLast", pmNormal, 4, {}, 0, psStopped, 4, 0, {LoadOf(4), "halt"}, "BMPPLAY"},
    {"RepeatOneAgain", pmRepeatOne, 2, {}, 0, psPlaying, 2, 0, {LoadOf(2), LoadOf(2)}, "BMPPAUSE"},
    {"RepeatAllWraps", pmRepeatAll, 4, {}, 0, psPlaying, 1, 0, {LoadOf(1), LoadOf(1)}, "BMPPAUSE"},
    {"ProgramGoesOn", pmProgram, 3, {3, 1}, 0, psPlaying, 1, 1, {LoadOf(1), LoadOf(1)}, "BMPPAUSE"},
    {"ProgramStopsAfterLastEntry", pmProgram, 1, {3, 1}, 1, psStopped, 1, 0, {LoadOf(1), "halt"}, "BMPPLAY"},
    {"EmptyProgramStops", pmProgram, 2, {}, 0, psStopped, 2, 0, {LoadOf(2), "halt"}, "BMPPLAY"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Modes, TrackEndTable, ::testing::ValuesIn(kTrackEndCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CheckPlayStateTest, ReadErrorStopsAndWaitsForADisc) {
  CurrentTrack = 3;
  PlayState = psReadError;
  VisRunning = true;
  CheckPlayState();
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_TRUE(TrayOpen);
  EXPECT_FALSE(VisRunning) << "a running visualization is asked to stop";
  EXPECT_EQ(stream.Taken(), std::vector<std::string>{"halt"});
  EXPECT_EQ(pictures, std::vector<std::string>{"BMPPLAY"});
}

TEST_F(CheckPlayStateTest, PlayingAndStoppedDoNothing) {
  for (TPlayState state : {psPlaying, psStopped}) {
    PlayState = state;
    CheckPlayState();
    EXPECT_EQ(PlayState, state);
  }
  EXPECT_TRUE(stream.Taken().empty());
}

// A tick handled while the previous tick waits for the streaming thread must not move on by
// a second track.
TEST_F(CheckPlayStateTest, TickDuringHandshakeIsSkipped) {
  PlayMode = pmRepeatAll;
  CurrentTrack = 1;
  PlayState = psTrackEnd;
  stream.SetPaused(true);
  PostToMessageLoop([] { CheckPlayState(); });
  PostToMessageLoop([this] { stream.SetPaused(false); });
  CheckPlayState();
  EXPECT_EQ(CurrentTrack, 2);
  EXPECT_EQ(stream.Taken(), (std::vector<std::string>{LoadOf(2), LoadOf(2)}));
}

// A tick that comes while a command (a click's Next) waits for the streaming thread leaves a
// track end to the tick after the command: it must not move on inside the command.
TEST_F(CheckPlayStateTest, TickDuringAnotherCommandsWaitDoesNothing) {
  PlayMode = pmNormal;
  CurrentTrack = 1;
  PlayState = psPlaying;
  stream.SetPaused(true);
  PostToMessageLoop([] {
    PlayState = psTrackEnd;
    CheckPlayState();
  });
  PostToMessageLoop([this] { stream.SetPaused(false); });
  RunPlayerCommand(pcNext);
  EXPECT_EQ(CurrentTrack, 2);
  EXPECT_EQ(stream.Taken(), std::vector<std::string>{LoadOf(2)});
  EXPECT_EQ(PlayState, psTrackEnd) << "left to the next tick";
}

// A recording that could not take a whole block ends the track: the player stops, in every
// mode, and says once which file and why, instead of failing at every following track.
TEST_F(CheckPlayStateTest, RecordCutShortStopsInEveryModeWithOneMessage) {
  for (TPlayMode mode : {pmNormal, pmRepeatOne, pmRepeatAll, pmRandom, pmProgram}) {
    SCOPED_TRACE(mode);
    messages.clear();
    PlayMode = mode;
    CurrentTrack = 2;
    SetProgramList({2, 3}, 0);
    PlayState = psTrackEnd;
    RecordCutShort = true;
    RecordCutError = ENOSPC;
    CheckPlayState();
    EXPECT_EQ(PlayState, psStopped);
    EXPECT_EQ(CurrentTrack, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::strerror(ENOSPC)), std::string::npos) << messages[0];
    EXPECT_FALSE(RecordCutShort);
    CheckPlayState();
    EXPECT_EQ(messages.size(), 1u) << "said once";
  }
}

TEST_F(CheckPlayStateTest, NoDriveMeansNoPolling) {
  DriveCount = 0;
  PlayState = psNoDisc;
  CheckPlayState();
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_FALSE(TrayOpen);
}

}  // namespace
