// The transport commands by playback mode: which track they choose, which range or skip they
// hand to the streaming thread, and what they leave alone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/wave_out.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/player_reset.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/fake_stream.h"
#include "tests/support/made_up_tracks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_wave_device.h"

namespace {

// The expected values in the command table rest on this count: track 5 is the last one, where
// Normal stays and Repeat All wraps to 1, and a program entry of 7 lies beyond the disc.
constexpr int kTracks = 5;

// Runs the commands on the test's own thread against a fake stream, which notes what it takes from
// the slot. The members are constructed before SetUp and destroyed after TearDown, so the virtual
// device outlives the output opened on it.
class PlayerCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlayer();
    // The skips of 750 frames expected below depend on the default step: 10 s at 75 frames a
    // second. A test that wants another step sets FFSpeed after this.
    ResetSettings();
    FillMadeUpTracks(kTracks);
    // Comes after the resets so that they cannot overwrite it. Tests that need a playing stream
    // set psPlaying themselves, since Next and Previous do nothing while stopped.
    PlayState = psStopped;
    // Play wants an open sound device (the fake stream writes nothing to it).
    OpenWaveOutput();
  }
  void TearDown() override { ACMWaveOut1.Close(); }

  TVirtualWaveDevice device;
  FakeStreamThread stream;
};

// One row is the player's state before a command, the command, and the state and stream commands
// after it. Tracks count from 1 but program indexes from 0: with program {4, 2} and index 1, Play
// takes track 2.
struct CommandCase {
  const char* name;
  TPlayMode mode;
  TPlayState state;
  int current;
  std::vector<int> program;
  int index;
  TPlayerCommand command;
  int expectedCurrent;
  int expectedIndex;
  TPlayState expectedState;
  std::vector<std::string> expectedTaken;
};

class CommandTable : public PlayerCommandsTest,
                     public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, ChoosesTrackAndRange) {
  const CommandCase& c = GetParam();
  PlayMode = c.mode;
  PlayState = c.state;
  CurrentTrack = c.current;
  SetProgramList(c.program, c.index);

  // The results are read straight after this call with no wait, so the stream must have taken the
  // command by the time it returns.
  RunPlayerCommand(c.command);

  EXPECT_EQ(CurrentTrack, c.expectedCurrent);
  EXPECT_EQ(ProgramList.Index, c.expectedIndex);
  EXPECT_EQ(PlayState, c.expectedState);
  // Comparing the whole list also catches a command too many, and an empty list means that nothing
  // was posted.
  EXPECT_EQ(stream.Taken(), c.expectedTaken);
}

// Must stand before the table, which copies it: objects at namespace scope in one file are
// initialized in the order they are written.
const std::vector<std::string> kNothing;

// clang-format off
// name, mode, state, track, program, index, command -> track, index, state, taken
const CommandCase kCommandCases[] = {
    {"PlayLoadsCurrentTrack", pmNormal, psStopped, 3, {}, 0, pcPlay, 3, 0, psPlaying, {LoadOf(3)}},
    {"NormalNextMovesOn", pmNormal, psPlaying, 2, {}, 0, pcNext, 3, 0, psPlaying, {LoadOf(3)}},
    {"NormalNextOnLastRestartsIt", pmNormal, psPlaying, 5, {}, 0, pcNext, 5, 0, psPlaying, {LoadOf(5)}},
    {"NormalNextAtTrackEnd", pmNormal, psTrackEnd, 4, {}, 0, pcNext, 5, 0, psTrackEnd, {LoadOf(5)}},
    {"NormalPreviousOnFirstRestartsIt", pmNormal, psPlaying, 1, {}, 0, pcPrevious, 1, 0, psPlaying, {LoadOf(1)}},
    {"NormalPreviousMovesBack", pmNormal, psPlaying, 4, {}, 0, pcPrevious, 3, 0, psPlaying, {LoadOf(3)}},
    {"RepeatAllNextWraps", pmRepeatAll, psPlaying, 5, {}, 0, pcNext, 1, 0, psPlaying, {LoadOf(1)}},
    {"RepeatAllPreviousWraps", pmRepeatAll, psPlaying, 1, {}, 0, pcPrevious, 5, 0, psPlaying, {LoadOf(5)}},
    {"RepeatOneNextRestarts", pmRepeatOne, psPlaying, 2, {}, 0, pcNext, 2, 0, psPlaying, {LoadOf(2)}},
    {"RepeatOnePreviousRestarts", pmRepeatOne, psPlaying, 2, {}, 0, pcPrevious, 2, 0, psPlaying, {LoadOf(2)}},
    {"ProgramPlayTakesEntry", pmProgram, psStopped, 1, {4, 2}, 1, pcPlay, 2, 1, psPlaying, {LoadOf(2)}},
    {"ProgramEmptyPlayEndsAtOnce", pmProgram, psStopped, 3, {}, 0, pcPlay, 3, 0, psTrackEnd, {LoadOf(3)}},
    {"ProgramNextMovesOn", pmProgram, psPlaying, 4, {4, 2, 2}, 0, pcNext, 2, 1, psPlaying, {LoadOf(2)}},
    {"ProgramNextOnLastEntryRestartsIt", pmProgram, psPlaying, 3, {4, 3}, 1, pcNext, 3, 1, psPlaying, {LoadOf(3)}},
    {"ProgramPreviousOnFirstEntryRestartsIt", pmProgram, psPlaying, 4, {4, 3}, 0, pcPrevious, 4, 0, psPlaying, {LoadOf(4)}},
    {"ProgramPreviousMovesBack", pmProgram, psPlaying, 3, {4, 3}, 1, pcPrevious, 4, 0, psPlaying, {LoadOf(4)}},
    {"ProgramEmptyNextKeepsTrack", pmProgram, psPlaying, 3, {}, 0, pcNext, 3, 0, psPlaying, {LoadOf(3)}},
    {"ProgramEntryBeyondDiscPlaysNothing", pmProgram, psStopped, 1, {7}, 0, pcPlay, 7, 0, psPlaying, {"load 0 0"}},
    {"NextWhileStoppedDoesNothing", pmNormal, psStopped, 2, {}, 0, pcNext, 2, 0, psStopped, kNothing},
    {"NextWithoutDiscDoesNothing", pmRepeatAll, psNoDisc, 5, {}, 0, pcNext, 5, 0, psNoDisc, kNothing},
    {"PreviousWhileStoppedDoesNothing", pmNormal, psStopped, 2, {}, 0, pcPrevious, 2, 0, psStopped, kNothing},
    {"PreviousAtTrackEndDoesNothing", pmNormal, psTrackEnd, 2, {}, 0, pcPrevious, 2, 0, psTrackEnd, kNothing},
    {"FastForwardSkipsStep", pmNormal, psPlaying, 2, {}, 0, pcFastForward, 2, 0, psPlaying, {"skip 750"}},
    {"ReverseWhileStoppedStillSkips", pmNormal, psStopped, 2, {}, 0, pcReverse, 2, 0, psStopped, {"skip -750"}},
    {"StopHaltsAndRewindsProgram", pmProgram, psPlaying, 3, {1, 3}, 1, pcStop, 3, 0, psStopped, {"halt"}},
    {"RewindToFirstPostsNothing", pmProgram, psStopped, 4, {1, 3}, 1, pcRewindToFirst, 1, 0, psStopped, kNothing},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(AllModes, CommandTable, ::testing::ValuesIn(kCommandCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerCommandsTest, RandomDrawsEveryTrackAndMayRepeatTheCurrentOne) {
  PlayMode = pmRandom;
  PlayState = psPlaying;
  std::set<int> drawn;
  // With five equally likely tracks, the chance that 200 draws miss one of them is about 5 x
  // 0.8^200, far below one in a billion, so the check on the set's size does not fail by bad luck.
  for (int i = 0; i < 200; ++i) {
    RunPlayerCommand(i % 2 ? pcNext : pcPrevious);
    ASSERT_GE(CurrentTrack, 1);
    ASSERT_LE(CurrentTrack, kTracks);
    // Checked on each pass, because the next draw changes CurrentTrack: the range handed over must
    // belong to the track just drawn.
    ASSERT_EQ(stream.Taken().back(), LoadOf(CurrentTrack));
    drawn.insert(CurrentTrack);
  }
  EXPECT_EQ(drawn.size(), static_cast<std::size_t>(kTracks));
}

TEST_F(PlayerCommandsTest, HugeFastForwardStepSaturates) {
  // 2,000,000,000 s x 75 frames is 150,000,000,000, far past the 32-bit limit of 2,147,483,647.
  // Reverse is expected to give the negated limit, one above the smallest 32-bit value.
  FFSpeed = 2000000000;
  RunPlayerCommand(pcFastForward);
  RunPlayerCommand(pcReverse);
  EXPECT_EQ(stream.Taken(), (std::vector<std::string>{"skip 2147483647", "skip -2147483647"}));
}

// A command raised while another still waits in the slot (a click handled during the wait)
// follows it instead of replacing it.
TEST_F(PlayerCommandsTest, NestedCommandWaitsForTheSlot) {
  PlayState = psPlaying;
  // Holds the load of track 2 in the slot. Both messages are already queued when Next starts to
  // wait, and their order matters: the fast forward has to find the slot full, and its own wait
  // must handle messages too, or the release behind it would not run.
  stream.SetPaused(true);
  PostToMessageLoop([] { RunPlayerCommand(pcFastForward); });
  PostToMessageLoop([this] { stream.SetPaused(false); });
  RunPlayerCommand(pcNext);
  EXPECT_EQ(stream.Taken(), (std::vector<std::string>{LoadOf(2), "skip 750"}));
  EXPECT_EQ(StreamMailbox, scNone);
}

TEST_F(PlayerCommandsTest, PlayButtonPictureFollowsStartAndStop) {
  std::vector<std::string> pictures;
  SetPlayButtonPictureHandler([&](const char* name) { pictures.emplace_back(name); });
  StartPlay();
  StopPlay();
  // The handler holds a reference to the local vector, so it is removed before the vector goes out
  // of scope.
  SetPlayButtonPictureHandler({});
  EXPECT_EQ(pictures, (std::vector<std::string>{"BMPPAUSE", "BMPPLAY"}));
  EXPECT_EQ(stream.Taken(), (std::vector<std::string>{LoadOf(1), "halt"}));
  EXPECT_EQ(PlayState, psStopped);
}

// Without a sound device Play tries to open it once more; failing, it says so and stays
// stopped, so the stream never races through the disc in silence.
TEST_F(PlayerCommandsTest, PlayWithoutASoundDeviceSaysSoAndStaysStopped) {
  // SetUp has already opened the output. Left open, Play would have no reason to try the device
  // named below.
  ACMWaveOut1.Close();
  const ScopedEnv noDevice("VELORA_AUDIO_DEVICE", "velora-test-no-such-device");
  std::vector<std::string> messages;
  SetMessageHandler([&](const std::string& text) { messages.push_back(text); });
  std::vector<std::string> pictures;
  SetPlayButtonPictureHandler([&](const char* name) { pictures.emplace_back(name); });
  StartPlay();
  SetPlayButtonPictureHandler({});
  SetMessageHandler({});
  EXPECT_EQ(PlayState, psStopped);
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 is a starts-with test, which leaves whatever follows the fixed words of
  // the message unchecked.
  EXPECT_EQ(messages[0].rfind("Open wave device fail!\n\nThe ALSA device "
                              "\"velora-test-no-such-device\" cannot be opened",
                              0),
            0u)
      << messages[0];
  // The button shows the pause picture before the open is tried, so a failure has to put the play
  // picture back.
  EXPECT_EQ(pictures, (std::vector<std::string>{"BMPPAUSE", "BMPPLAY"}));
}

// A device that opens at the second try plays.
TEST_F(PlayerCommandsTest, PlayOpensADeviceMissingSinceTheStart) {
  // Unlike the test before, the device setting is left alone, so the second try can succeed on the
  // virtual device.
  ACMWaveOut1.Close();
  StartPlay();
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_NE(WaveOutHandle, nullptr);
}

}  // namespace
