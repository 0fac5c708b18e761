// The streaming thread on an emulated drive: which frames it reads for a range (the last block
// of a range holds what is left of it), where skips land, what happens to unreadable frames and
// a vanished disc, and the effect chain's order and state across tracks. Blocks are caught in a
// recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/effect_settings.h"
#include "audio/effect_table.h"
#include "audio/recorder.h"
#include "audio/wave_out.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"

namespace {

// The bytes READ CD returns for `count` frames from `lba`.
std::vector<uint8_t> FramesFrom(int32_t lba, int32_t count) {
  std::vector<uint8_t> bytes;
  for (int32_t f = 0; f < count; ++f) {
    const Frame frame = TestDiscImage::ExpectedFrame(lba + f);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

class VobuTest : public EngineTest {
 protected:
  void Start(const std::vector<ImageTrack>& tracks) {
    image = std::make_unique<TestDiscImage>(tracks);
    StartEngine({image->cuePath()});
    LoadDiscByPolling();
  }

  // Plays CurrentTrack into "out.wav" until the streaming thread ends the range.
  std::vector<uint8_t> PlayOneRange() {
    RecordTo("out.wav");
    StartPlay();
    EXPECT_TRUE(WaitWhilePlaying());
    StopPlay();
    return RecordedData("out.wav");
  }

  bool WaitWhilePlaying() {
    return TickUntilWithoutTimer([] { return PlayState != psPlaying; });
  }

  // The message loop only: the streaming thread's own state changes stay visible.
  static bool TickUntilWithoutTimer(const std::function<bool()>& done) {
    return HandleMessagesUntil(done, "the streaming thread", std::chrono::seconds(20));
  }

  std::unique_ptr<TestDiscImage> image;
};

// The effects a case switches on; every other one stays off.
struct EffectCase {
  const char* name;
  bool vocal = false;
  bool equalizer = false;
  std::optional<int32_t> key = std::nullopt;
  int32_t echo = 0;
};

const std::array<int32_t, kEqBands> kBandPositions{0, 2, 4, 5, 6, 8, 10, 3, 1, 7};

void SwitchOn(const EffectCase& effects) {
  EffectSettings.VocalCancelOn = effects.vocal;
  EffectSettings.EqualizerOn = effects.equalizer;
  for (int b = 0; b < kEqBands; ++b)
    EffectSettings.BandPositions[b] = kBandPositions[b];
  EffectSettings.KeyShiftOn = effects.key.has_value();
  EffectSettings.KeyPosition = effects.key.value_or(0);
  EffectSettings.EchoOn = effects.echo > 0;
  EffectSettings.EchoPosition = effects.echo;
}

// The effect table's chain, at the settings SwitchOn made, applied to one range as the
// streaming thread must apply it: blocks of 16 frames and a last one of what is left, the range
// load's resets at its start (the echo cleared, the equalizer's history running on from
// whatever it holds).
std::vector<uint8_t> ChainOverRange(int32_t start, int32_t frames) {
  LoadRangeIntoEffects();
  std::vector<uint8_t> out;
  for (int32_t done = 0; done < frames; done += kBlockFrames) {
    const int32_t count = std::min(kBlockFrames, frames - done);
    const std::vector<uint8_t> read = FramesFrom(start + done, count);
    std::array<int16_t, kBlockBufferBytes / 2> samples{};
    std::memcpy(samples.data(), read.data(), read.size());
    int32_t length = static_cast<int32_t>(read.size());
    ApplyEffectChain(samples.data(), length);
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    out.insert(out.end(), bytes, bytes + length);
  }
  return out;
}

const EffectCase kEffectCases[] = {
    {.name = "Plain"},
    {.name = "Vocal", .vocal = true},
    {.name = "Equalizer", .equalizer = true},
    {.name = "KeyDown", .key = -5},
    {.name = "KeyUp", .key = 5},
    {.name = "Echo", .echo = 4},
    {.name = "All", .vocal = true, .equalizer = true, .key = -3, .echo = 4},
};

class RangeThroughTheChain : public VobuTest,
                             public ::testing::WithParamInterface<std::tuple<int32_t, EffectCase>> {
};

// Every frame of the range is read and goes through the chain, the last, shorter block too.
TEST_P(RangeThroughTheChain, WritesEveryFrameOfTheRange) {
  const auto [frames, effects] = GetParam();
  Start({{false, frames}, {false, 40}});
  SwitchOn(effects);
  const std::vector<uint8_t> data = PlayOneRange();
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_EQ(ElapsedSeconds, frames / 75);

  ClearEffectState();
  const std::vector<uint8_t> expected = ChainOverRange(image->TrackStart(1), frames);
  EXPECT_EQ(data.size(), expected.size());
  EXPECT_TRUE(data == expected);
  if (!effects.key) {
    EXPECT_EQ(data.size(), std::size_t{2352} * frames);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeThroughTheChain,
                         ::testing::Combine(::testing::Values(1, 15, 16, 17, 100),
                                            ::testing::ValuesIn(kEffectCases)),
                         [](const auto& param) {
                           return "Frames" + std::to_string(std::get<0>(param.param)) + "_" +
                                  std::get<1>(param.param).name;
                         });

TEST_F(VobuTest, HundredFramesPlaySixBlocksAndOneOfFour) {
  Start({{false, 100}, {false, 40}});
  const std::vector<uint8_t> data = PlayOneRange();
  EXPECT_EQ(data, FramesFrom(image->TrackStart(1), 100));
  EXPECT_EQ(ElapsedSeconds, 1);
}

TEST_F(VobuTest, RangeShorterThanABlockPlaysItsFrames) {
  Start({{false, 100}, {false, 10}, {false, 40}});
  CurrentTrack = 2;
  EXPECT_EQ(PlayOneRange(), FramesFrom(image->TrackStart(2), 10));
  EXPECT_EQ(ElapsedSeconds, 0);
}

// An empty range (a program entry the disc does not have) ends at once with nothing written.
TEST_F(VobuTest, EmptyRangeEndsAtOnce) {
  Start({{false, 100}, {false, 40}});
  ElapsedSeconds = 7;
  PostLoadRange(0, 0);
  RecordTo("out.wav");
  StartRecording();
  PlayState = psPlaying;
  EXPECT_TRUE(WaitWhilePlaying());
  EXPECT_EQ(PlayState, psTrackEnd);
  StopPlay();
  EXPECT_TRUE(RecordedData("out.wav").empty());
  EXPECT_EQ(ElapsedSeconds, 7);  // a range load leaves it alone and nothing was played
}

struct SkipCase {
  const char* name;
  std::vector<int32_t> skips;
  int32_t firstFrame;  // relative to the range start
};

class SkipBounds : public VobuTest, public ::testing::WithParamInterface<SkipCase> {};

// The skips go in while nothing plays; the first block then shows where the position is.
TEST_P(SkipBounds, MovesOnlyStrictlyInsideTheRange) {
  Start({{false, 400}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  PostLoadRange(start, 400);
  for (int32_t skip : GetParam().skips)
    PostSkip(skip);
  RecordTo("out.wav");
  StartRecording();
  PlayState = psPlaying;
  ASSERT_TRUE(TickUntilWithoutTimer([] { return RecordedBytes >= kAudioBlockBytes; }));
  StopPlay();
  const std::vector<uint8_t> data = RecordedData("out.wav");
  ASSERT_GE(data.size(), std::size_t{2352});
  const std::vector<uint8_t> first(data.begin(), data.begin() + 2352);
  EXPECT_EQ(first, FramesFrom(start + GetParam().firstFrame, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipBounds,
                         ::testing::Values(SkipCase{"None", {}, 0}, SkipCase{"Forward", {32}, 32},
                                           SkipCase{"OntoTheStartIsIgnored", {32, -32}, 32},
                                           SkipCase{"BeforeTheStartIsIgnored", {-16}, 0},
                                           SkipCase{"LastWholeBlock", {384}, 384},
                                           SkipCase{"OntoTheEndIsIgnored", {400}, 0},
                                           SkipCase{"BeyondTheEndIsIgnored", {500}, 0},
                                           SkipCase{"BackInside", {200, -100}, 100}),
                         [](const auto& param) { return std::string(param.param.name); });

// Frames the disc cannot give while the drive stays ready: the block is read again in halves,
// and only the frames that stay unreadable are silence, of exactly their length, in playback
// as in a recording, which notes them.
struct UnreadableCase {
  const char* name;
  bool record;
  int32_t first, last;  // unreadable, relative to the track's start
};

class UnreadableStretch : public VobuTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // Plays CurrentTrack to its end through the virtual device and returns what it played.
  std::string PlayThroughTheDevice() {
    TVirtualWaveDevice device;
    device.Clock().RunFree();  // what the device hears matters here, not when
    OpenWaveOutput();
    StartPlay();
    EXPECT_TRUE(WaitWhilePlaying());
    StopPlay();
    // The device hands every block back once it has played it.
    EXPECT_TRUE(TickUntilWithoutTimer([] { return PendingBuffers == 0; }));
    ACMWaveOut1.Close();
    return device.Captured();
  }
};

TEST_P(UnreadableStretch, IsSilenceOfItsLength) {
  const UnreadableCase& c = GetParam();
  Start({{false, 80}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  Drive().AddUnreadableRange(start + c.first, start + c.last);
  std::vector<uint8_t> data;
  if (c.record) {
    data = PlayOneRange();
  } else {
    const std::string played = PlayThroughTheDevice();
    data.assign(played.begin(), played.end());
  }

  std::vector<uint8_t> expected = FramesFrom(start, 80);
  std::fill(expected.begin() + c.first * 2352, expected.begin() + (c.last + 1) * 2352, 0);
  EXPECT_EQ(data.size(), expected.size());
  EXPECT_TRUE(data == expected);
  EXPECT_EQ(ElapsedSeconds, 1);
  if (c.record) {
    EXPECT_EQ(UnreadableFrames.Frames, c.last - c.first + 1);
    ASSERT_EQ(UnreadableFrames.RangeCount, 1);
    EXPECT_EQ(UnreadableFrames.Ranges[0].FirstFrame, start + c.first);
    EXPECT_EQ(UnreadableFrames.Ranges[0].LastFrame, start + c.last);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableStretch,
                         ::testing::Values(UnreadableCase{"OneFramePlayed", false, 20, 20},
                                           UnreadableCase{"OneFrameRecorded", true, 20, 20},
                                           UnreadableCase{"ThreeFramesPlayed", false, 21, 23},
                                           UnreadableCase{"ThreeFramesRecorded", true, 21, 23},
                                           UnreadableCase{"WholeBlockPlayed", false, 16, 31},
                                           UnreadableCase{"WholeBlockRecorded", true, 16, 31},
                                           UnreadableCase{"AcrossTwoBlocksRecorded", true, 30, 33},
                                           UnreadableCase{"InTheLastShortBlockRecorded", true, 79,
                                                          79}),
                         [](const auto& param) { return std::string(param.param.name); });

// Neighbouring unreadable frames make one range, also across blocks; a gap starts another.
TEST_F(VobuTest, UnreadableFramesAreNotedAsRanges) {
  Start({{false, 160}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  Drive().AddUnreadableRange(start + 16, start + 40);
  Drive().AddUnreadableRange(start + 100, start + 100);
  const std::vector<uint8_t> data = PlayOneRange();
  EXPECT_EQ(data.size(), std::size_t{160} * 2352);
  EXPECT_EQ(UnreadableFrames.Frames, 26);
  ASSERT_EQ(UnreadableFrames.RangeCount, 2);
  EXPECT_EQ(UnreadableFrames.Ranges[0].FirstFrame, start + 16);
  EXPECT_EQ(UnreadableFrames.Ranges[0].LastFrame, start + 40);
  EXPECT_EQ(UnreadableFrames.Ranges[1].FirstFrame, start + 100);
  EXPECT_EQ(UnreadableFrames.Ranges[1].LastFrame, start + 100);
}

// A recording ends with the last frame read: nothing the disc did not hold is appended.
TEST_F(VobuTest, VanishedDiscEndsTheRecordingWithTheLastFrameRead) {
  Start({{false, 400}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  Drive().RemoveDiscAfterReads(2);
  RecordTo("out.wav");
  StartPlay();
  ASSERT_TRUE(TickUntilWithoutTimer([] { return PlayState != psPlaying; }));
  EXPECT_EQ(PlayState, psReadError);
  CheckPlayState();
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_TRUE(TrayOpen);
  EXPECT_EQ(RecordedData("out.wav"), FramesFrom(start, 32));
}

// Every effect on, two tracks in a row: the recording must equal the chain applied in its
// order, each track to its last frame, with the echo cleared at the second track and the
// equalizer ringing on.
TEST_F(VobuTest, EffectChainAcrossATrackChange) {
  Start({{false, 100}, {false, 100}});
  const EffectCase all = kEffectCases[std::size(kEffectCases) - 1];
  SwitchOn(all);
  RecordTo("out.wav");
  StartPlay();
  ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  const std::vector<uint8_t> data = RecordedData("out.wav");

  ClearEffectState();
  std::vector<uint8_t> expected = ChainOverRange(image->TrackStart(1), 100);
  const std::vector<uint8_t> second = ChainOverRange(image->TrackStart(2), 100);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(data.size(), expected.size());
  EXPECT_TRUE(data == expected);
}

// Tracks played one after another make the disc's bytes without a frame missing or doubled.
TEST_F(VobuTest, ConsecutiveTracksRecordTheDiscWhole) {
  Start({{false, 37}, {false, 16, 5}, {false, 101}});
  RecordTo("out.wav");
  StartPlay();
  ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  EXPECT_EQ(CurrentTrack, 3);
  const int32_t first = image->TrackStart(1);
  EXPECT_TRUE(RecordedData("out.wav") == FramesFrom(first, image->LeadOut() - first));
}

}  // namespace
