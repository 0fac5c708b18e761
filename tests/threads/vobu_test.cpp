// The streaming thread on an emulated drive: which frames it reads for a range, where skips
// land, what happens to unreadable blocks and a vanished disc, and the effect chain's order
// and state across tracks. Blocks are caught in a recording.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/effect_settings.h"
#include "audio/equalizer.h"
#include "audio/key_shift.h"
#include "audio/recorder.h"
#include "audio/vocal_echo.h"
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

TEST_F(VobuTest, HundredFramesPlaySixWholeBlocks) {
  Start({{false, 100}, {false, 40}});
  const std::vector<uint8_t> data = PlayOneRange();
  EXPECT_EQ(data, FramesFrom(image->TrackStart(1), 96));
  EXPECT_EQ(ElapsedSeconds, 1);
}

TEST_F(VobuTest, RangeShorterThanABlockEndsAtOnce) {
  Start({{false, 100}, {false, 10}, {false, 40}});
  ElapsedSeconds = 7;
  CurrentTrack = 2;
  EXPECT_TRUE(PlayOneRange().empty());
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

// A block the disc cannot give while the drive stays ready: playback drops it, a recording
// keeps the disc's timing with silence in its place and notes the block's frames.
struct UnreadableCase {
  const char* name;
  bool record;
};

class UnreadableBlock : public VobuTest, public ::testing::WithParamInterface<UnreadableCase> {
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

TEST_P(UnreadableBlock, IsDroppedInPlaybackAndSilenceInARecording) {
  Start({{false, 80}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  Drive().AddUnreadableRange(start + 20, start + 20);
  std::vector<uint8_t> data;
  if (GetParam().record) {
    data = PlayOneRange();
  } else {
    const std::string played = PlayThroughTheDevice();
    data.assign(played.begin(), played.end());
  }

  std::vector<uint8_t> expected = FramesFrom(start, 16);
  if (GetParam().record) expected.resize(expected.size() + kAudioBlockBytes, 0);
  const std::vector<uint8_t> after = FramesFrom(start + 32, 48);
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(data.size(), expected.size());
  EXPECT_TRUE(data == expected);
  EXPECT_EQ(ElapsedSeconds, 1);  // the block counts either way: 80 frames consumed
  if (GetParam().record) {
    EXPECT_EQ(UnreadableBlocks.Blocks, 1);
    ASSERT_EQ(UnreadableBlocks.RangeCount, 1);
    EXPECT_EQ(UnreadableBlocks.Ranges[0].FirstFrame, start + 16);
    EXPECT_EQ(UnreadableBlocks.Ranges[0].LastFrame, start + 31);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableBlock,
                         ::testing::Values(UnreadableCase{"Playback", false},
                                           UnreadableCase{"Recording", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Neighbouring unreadable blocks make one range; a gap starts another.
TEST_F(VobuTest, UnreadableBlocksAreNotedAsRangesOfFrames) {
  Start({{false, 160}, {false, 40}});
  const int32_t start = image->TrackStart(1);
  Drive().AddUnreadableRange(start + 16, start + 40);
  Drive().AddUnreadableRange(start + 100, start + 100);
  const std::vector<uint8_t> data = PlayOneRange();
  EXPECT_EQ(data.size(), std::size_t{10} * kAudioBlockBytes);
  EXPECT_EQ(UnreadableBlocks.Blocks, 3);
  ASSERT_EQ(UnreadableBlocks.RangeCount, 2);
  EXPECT_EQ(UnreadableBlocks.Ranges[0].FirstFrame, start + 16);
  EXPECT_EQ(UnreadableBlocks.Ranges[0].LastFrame, start + 47);
  EXPECT_EQ(UnreadableBlocks.Ranges[1].FirstFrame, start + 96);
  EXPECT_EQ(UnreadableBlocks.Ranges[1].LastFrame, start + 111);
}

TEST_F(VobuTest, VanishedDiscEndsWithOneSilentBlockAndAReadError) {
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
  std::vector<uint8_t> expected = FramesFrom(start, 32);
  expected.resize(expected.size() + kAudioBlockBytes, 0);
  EXPECT_EQ(RecordedData("out.wav"), expected);
}

// Every effect on, two tracks in a row: the recording must equal the chain applied in its
// order, with the echo cleared at the second track and the equalizer ringing on.
TEST_F(VobuTest, EffectChainAcrossATrackChange) {
  Start({{false, 100}, {false, 100}});
  const std::array<int32_t, kEqBands> positions{0, 2, 4, 5, 6, 8, 10, 3, 1, 7};
  EffectSettings.VocalCancelOn = true;
  EffectSettings.EqualizerOn = true;
  for (int b = 0; b < kEqBands; ++b)
    EffectSettings.BandPositions[b] = positions[b];
  EffectSettings.KeyShiftOn = true;
  EffectSettings.KeyPosition = -3;
  EffectSettings.EchoOn = true;
  EffectSettings.EchoPosition = 4;
  RecordTo("out.wav");
  StartPlay();
  ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  const std::vector<uint8_t> data = RecordedData("out.wav");

  ResetEcho();
  ResetEqualizerHistory();
  InitEqualizer();
  std::vector<uint8_t> expected;
  for (int track = 1; track <= 2; ++track) {
    ResetEcho();
    for (int block = 0; block < 6; ++block) {
      std::vector<uint8_t> frames = FramesFrom(image->TrackStart(track) + 16 * block, 16);
      std::array<int16_t, kBlockBufferBytes / 2> samples{};
      std::memcpy(samples.data(), frames.data(), frames.size());
      int32_t length = kAudioBlockBytes;
      VocalCancel(samples.data(), length);
      Equalize(samples.data(), length, BandGains(positions));
      KeyShift(samples.data(), length, -3);
      Echo(samples.data(), length, 4 * 2206);
      const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
      expected.insert(expected.end(), bytes, bytes + length);
    }
  }
  EXPECT_EQ(data.size(), expected.size());
  EXPECT_TRUE(data == expected);
}

}  // namespace
