// TACMWaveOut on the virtual device: the limit of 5 blocks on the device, discarding while
// closed, the visualization feed, closing with blocks queued, and the messages it shows. The
// device's clock stands still until a test steps it, so each test decides what has been heard.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "audio/pcm_format.h"
#include "audio/vis_feed.h"
#include "audio/wave_out.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/waveout/wave_device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"
#include "tests/support/wave_out_session.h"

using namespace waveout;

namespace {

constexpr uint32_t kBlock = 37632;

class ACMWaveOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    VisModule = &shown;
    VisRunning = true;
  }

  void TearDown() override {
    ACMWaveOut1.Close();
    HandleMessagesUntil([] { return PendingBuffers == 0; }, "every block back after Close");
    VisRunning = false;
    VisModule = nullptr;
    SetMessageHandler({});
  }

  static void Write(const std::string& block) {
    ACMWaveOut1.Write(block.data(), static_cast<uint32_t>(block.size()));
  }

  // On this (user-interface) thread a Write that waited would never return.
  void ExpectWritesDiscarded() {
    for (int i = 0; i < 7; ++i)
      Write(Pattern(kBlock, i));
    EXPECT_EQ(PendingBuffers, 0);
    EXPECT_EQ(WaveOutHandle, nullptr);
  }

  TVirtualWaveDevice device;
  std::vector<std::string> messages;
  // The record of a running visualization module, which the feed fills.
  winampVisModule shown{};
};

// The sample rows that Block gives a visualization module.
std::string RowsOf(const std::string& Block) {
  winampVisModule record{};
  winampVisModule* const running = VisModule;
  VisModule = &record;
  FeedVisData(reinterpret_cast<const uint8_t*>(Block.data()), static_cast<uint32_t>(Block.size()));
  VisModule = running;
  return std::string(reinterpret_cast<const char*>(record.waveformData),
                     sizeof record.waveformData);
}

std::string RowsOf(const winampVisModule& Record) {
  return std::string(reinterpret_cast<const char*>(Record.waveformData),
                     sizeof Record.waveformData);
}

TEST_F(ACMWaveOutTest, WritesBeforeOpenAreDiscarded) {
  ExpectWritesDiscarded();
}

TEST_F(ACMWaveOutTest, AFailedOpenShowsItsMessageAndWritesAreDiscarded) {
  ScopedEnv unknown("VELORA_AUDIO_DEVICE", "velora_no_such_pcm");
  testing::internal::CaptureStderr();
  OpenWaveOutput();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Open wave device fail!\n\nThe ALSA device \"velora_no_such_pcm\" cannot "
                          "be opened (No such file or directory).\nCheck that a sound card is "
                          "there and that your user may use it (on Debian, a member of the group "
                          "\"audio\")."});
  ExpectWritesDiscarded();
}

TEST_F(ACMWaveOutTest, WritesAfterCloseAreDiscarded) {
  OpenWaveOutput();
  ASSERT_NE(WaveOutHandle, nullptr);
  ACMWaveOut1.Close();
  ExpectWritesDiscarded();
  EXPECT_EQ(device.Captured(), "");
}

TEST_F(ACMWaveOutTest, ABlockOf47040BytesPlaysWhole) {
  OpenWaveOutput();
  std::string block = Pattern(47040, 3);
  Write(block);
  device.Clock().Step(PlayingTime(block.size()));
  ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 0; }, "the block heard"));
  ACMWaveOut1.Close();
  EXPECT_TRUE(device.Captured() == block) << device.Captured().size() << " bytes played";
  EXPECT_EQ(messages, std::vector<std::string>{}) << "each header unprepared without error";
}

// Nothing is heard, so nothing comes back, before the clock is stepped: the sixth Write of the
// streaming thread must wait, and return once the first block has been heard.
TEST_F(ACMWaveOutTest, TheSixthWriteReturnsOnlyAfterABlockIsHandedBack) {
  OpenWaveOutput();
  std::atomic<int> returned{0};
  std::atomic<bool> stepped{false};
  std::atomic<bool> sixthAfterStep{false};
  std::thread streaming([&] {
    for (int i = 0; i < 6; ++i) {
      Write(Pattern(kBlock, i));
      if (i == 5) sixthAfterStep = stepped.load();
      ++returned;
      WakeMessageLoop();
    }
  });
  HandleMessagesUntil([] { return PendingBuffers == 6; }, "the sixth Write under way");
  EXPECT_EQ(returned, 5);
  stepped = true;
  device.Clock().Step(PlayingTime(kBlock));
  HandleMessagesUntil([&] { return returned == 6; }, "the sixth Write to return");
  EXPECT_TRUE(sixthAfterStep);
  EXPECT_EQ(PendingBuffers, 5) << "the first block heard, the sixth on the device";
  ACMWaveOut1.Close();  // releases the streaming thread should it still wait
  streaming.join();
}

TEST_F(ACMWaveOutTest, CloseReleasesAWriteWaitingForRoom) {
  OpenWaveOutput();
  std::thread streaming([] {
    for (int i = 0; i < 6; ++i)
      Write(Pattern(kBlock, i));
  });
  HandleMessagesUntil([] { return PendingBuffers == 6; }, "the sixth Write under way");
  ACMWaveOut1.Close();
  streaming.join();
  // A sixth block put on the closed device would never come back.
  EXPECT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 0; }, "the five blocks back"));
}

TEST_F(ACMWaveOutTest, AHandedBackBlockFeedsTheBlockNowAtTheFront) {
  OpenWaveOutput();
  std::string a = Pattern(8192, 1), b = Pattern(8192, 2), c = Pattern(4096, 3);
  Write(a);
  device.Clock().Step(PlayingTime(a.size()));
  ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 0; }, "a heard"));
  EXPECT_EQ(RowsOf(shown), RowsOf(winampVisModule{})) << "one entry listed: nothing fed";
  Write(b);
  Write(c);
  device.Clock().Step(PlayingTime(b.size()));
  ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 1; }, "b heard"));
  EXPECT_EQ(RowsOf(shown), RowsOf(b)) << "the stale entry of a dropped, b at the front";
  device.Clock().Step(PlayingTime(c.size()));
  ASSERT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 0; }, "c heard"));
  EXPECT_EQ(RowsOf(shown), RowsOf(c));
}

// The clock stands still, so the five blocks are still on the device when it closes.
TEST_F(ACMWaveOutTest, CloseHandsBackEveryQueuedBlockWithoutUnpreparing) {
  OpenWaveOutput();
  for (int i = 0; i < 5; ++i)
    Write(Pattern(kBlock, i));
  EXPECT_EQ(PendingBuffers, 5);
  ACMWaveOut1.Close();
  EXPECT_EQ(WaveOutHandle, nullptr);
  EXPECT_TRUE(Closing);
  EXPECT_TRUE(HandleMessagesUntil([] { return PendingBuffers == 0; }, "the five blocks back"));
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_LE(device.Captured().size(), TWaveDevice::kChunkBytes) << "at most the chunk begun";
}

TEST(PcmFormatTest, IsCdAudioBuiltOnce) {
  const WAVEFORMATEX* format = GetPcmFormat();
  EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format->nChannels, 2);
  EXPECT_EQ(format->nSamplesPerSec, 44100u);
  EXPECT_EQ(format->nAvgBytesPerSec, 176400u);
  EXPECT_EQ(format->nBlockAlign, 4);
  EXPECT_EQ(format->wBitsPerSample, 16);
  EXPECT_EQ(format->cbSize, 0);
  EXPECT_EQ(GetPcmFormat(), format);
}

}  // namespace
