// Pause and resume through the whole engine, and the commands that drop the sound still
// queued for the device. The virtual device's clock stands still until the test steps it, so
// what has been heard at each command is the test's to say: the capture (every byte the device
// played) and the recording must be the disc's frames, each once and in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/recorder.h"
#include "audio/wave_out.h"
#include "platform/message_loop.h"
#include "platform/waveout/wave_device.h"
#include "player/player_commands.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"

namespace {

constexpr int32_t kBlockBytes = 16 * kFrameBytes;
constexpr std::size_t kChunk = waveout::TWaveDevice::kChunkBytes;

// The disc's audio from frame First (block address) for Frames frames.
std::string DiscBytes(int32_t First, int32_t Frames) {
  std::string bytes;
  for (int32_t lba = First; lba < First + Frames; ++lba) {
    const Frame frame = TestDiscImage::ExpectedFrame(lba);
    bytes.append(reinterpret_cast<const char*>(frame.data()), frame.size());
  }
  return bytes;
}

class PauseAndDropTest : public EngineTest {
 protected:
  void TearDown() override {
    pacer_ = {};
    EngineTest::TearDown();
  }

  void Start(const std::vector<ImageTrack>& tracks) {
    disc_ = std::make_unique<TestDiscImage>(tracks);
    StartEngine({disc_->cuePath()}, TEngineSound::kDevice);
    LoadDiscByPolling();
  }

  // Track 1 playing, the clock standing: five blocks on the device, the sixth waiting for room,
  // and of them all only the first chunk heard.
  void PlayStalled() {
    CurrentTrack = 1;
    StartPlay();
    ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 6 && ElapsedSeconds == 1; },
                                    "the stream to wait for the device"));
  }

  // The clock runs on in small steps, at about real time, until the test ends.
  void LetDevicePlay() {
    pacer_ = std::jthread([this](std::stop_token stop) {
      constexpr auto kStep = std::chrono::milliseconds(5);
      while (!stop.stop_requested()) {
        std::this_thread::sleep_for(kStep);
        device.Clock().Step(kStep);
      }
    });
  }

  // Everything the device played, once it has been closed.
  std::string CaptureAfterStop() {
    pacer_ = {};
    engine->Stop();
    return device.Captured();
  }

  TVirtualWaveDevice device;
  std::unique_ptr<TestDiscImage> disc_;
  std::jthread pacer_;
};

TEST_F(PauseAndDropTest, CaptureAcrossPausesIsTheTracksFramesEachOnce) {
  Start({{.frames = 400}});
  PlayStalled();
  // A pause while the device holds five blocks, and one while it plays at its own pace.
  PausePlay();
  EXPECT_EQ(PlayState, psPaused);
  device.Clock().Step(std::chrono::seconds(1));  // a paused device plays none of it
  ResumePlay();
  EXPECT_EQ(PlayState, psPlaying);
  LetDevicePlay();
  ASSERT_TRUE(HandleMessagesUntil([] { return ElapsedSeconds >= 3; }, "three seconds read"));
  PausePlay();
  const int32_t paused = ElapsedSeconds;
  // The stream idles: two more passes of its loop read nothing.
  PostStreamCommand(scHalt);
  PostStreamCommand(scHalt);
  EXPECT_EQ(ElapsedSeconds, paused);
  ResumePlay();
  device.Clock().RunFree();
  ASSERT_TRUE(HandleMessagesUntil([] { return PlayState == psTrackEnd && PendingBuffers == 0; },
                                  "the track played to its end"));
  const std::string captured = CaptureAfterStop();
  EXPECT_EQ(captured.size(), 400 * kFrameBytes);
  EXPECT_TRUE(captured == DiscBytes(disc_->TrackStart(1), 400));
}

TEST_F(PauseAndDropTest, RecordingAcrossAPauseIsTheTracksFramesEachOnce) {
  Start({{.frames = 600}});
  RecordTo("take.wav");
  // Slow reads, so that the pause comes in the middle of the track.
  Drive().SetDelay(std::chrono::milliseconds(20));
  CurrentTrack = 1;
  StartPlay();
  ASSERT_TRUE(HandleMessagesUntil([] { return RecordedBytes >= 3 * kBlockBytes; },
                                  "three blocks recorded"));
  PausePlay();
  Drive().ClearFaults();
  const int32_t paused = RecordedBytes;
  EXPECT_LT(paused, 600 * kFrameBytes);
  PostStreamCommand(scHalt);
  PostStreamCommand(scHalt);
  EXPECT_EQ(RecordedBytes, paused) << "the stream went on recording while paused";
  EXPECT_TRUE(Recording) << "the pause finished the recording";
  ResumePlay();
  ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  const std::vector<uint8_t> data = RecordedData("take.wav");
  const std::string expected = DiscBytes(disc_->TrackStart(1), 600);
  ASSERT_EQ(data.size(), expected.size());
  EXPECT_TRUE(std::memcmp(data.data(), expected.data(), data.size()) == 0);
}

struct DropCase {
  const char* name;
  TPlayerCommand command;
  // Where the sound after the click comes from: a block address on the disc, or none (-1).
  int32_t (*next)(const TestDiscImage& Disc);
  // The elapsed time the stream reaches once, with at most five blocks on the device ahead of
  // it, some of the new sound has been heard.
  int32_t readTo;
  int32_t readAhead;  // frames
};

class DropsQueuedSound : public PauseAndDropTest, public testing::WithParamInterface<DropCase> {};

// The capture is what was heard before the click (at most the chunk under way when it came)
// followed at once by what the command asked for: none of the five blocks queued before it.
TEST_P(DropsQueuedSound, TheOldTracksQueuedBlocksAreNotPlayedAfterTheClick) {
  Start({{.frames = 400}, {.frames = 400}});
  FFSpeed = 2;
  PlayStalled();
  RunPlayerCommand(GetParam().command);
  LetDevicePlay();
  const int32_t next = GetParam().next(*disc_);
  if (next >= 0) {
    ASSERT_TRUE(HandleMessagesUntil([] { return ElapsedSeconds >= GetParam().readTo; },
                                    "the new sound heard"));
  }
  const std::string captured = CaptureAfterStop();
  const std::string before = DiscBytes(disc_->TrackStart(1), 400);
  // Heard before the click: whole chunks of track 1, one at most, and the one it cut short.
  // A skip counts from where the stream has read to: the block it had in hand, or one more
  // that it read into the held device before it saw the command.
  bool found = false;
  for (int32_t ahead = 0; ahead <= GetParam().readAhead && !found; ahead += 16) {
    const std::string after = next >= 0 ? DiscBytes(next + ahead, 400) : std::string();
    for (std::size_t heard = 0; heard <= 2 * kChunk && heard <= captured.size() && !found;
         heard += 4) {
      const std::size_t rest = captured.size() - heard;
      found = captured.compare(0, heard, before, 0, heard) == 0 && rest <= after.size() &&
              captured.compare(heard, rest, after, 0, rest) == 0 &&
              (next < 0 || rest >= std::size_t{kBlockBytes});
    }
  }
  EXPECT_TRUE(found) << captured.size() << " bytes captured are not track 1's first chunks "
                     << "followed by the sound the command asked for";
}

const DropCase kDropCases[] = {
    {"Stop", pcStop, [](const TestDiscImage&) { return -1; }, 0, 0},
    {"Next", pcNext, [](const TestDiscImage& Disc) { return Disc.TrackStart(2); }, 2, 0},
    {"Previous", pcPrevious, [](const TestDiscImage& Disc) { return Disc.TrackStart(1); }, 2, 0},
    // Six blocks read when the click came, then the step of 2 s.
    {"FastForward", pcFastForward,
     [](const TestDiscImage& Disc) { return Disc.TrackStart(1) + 96 + 150; }, 5, 16},
};

INSTANTIATE_TEST_SUITE_P(Commands, DropsQueuedSound, testing::ValuesIn(kDropCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
