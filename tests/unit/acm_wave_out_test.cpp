// TACMWaveOut on the virtual device: the limit of 5 blocks on the device, discarding while
// closed, the visualization feed, closing with blocks queued, and the messages it shows.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "audio/ACMWaveOut.h"
#include "audio/pcm_format.h"
#include "audio/vis_feed.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wave_out_session.h"

using namespace waveout;

namespace {

// At the 176400 bytes per second checked in PcmFormatTest below, one block lasts about 213 ms and
// five last a little over a second.
constexpr uint32_t kBlock = 37632;

class ACMWaveOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    SetVisFeed([this](const uint8_t* data, uint32_t length) {
      fed.emplace_back(reinterpret_cast<const char*>(data), length);
    });
  }

  // PendingBuffers is shared by the tests, so the done messages left after Close are handled until
  // it is back at 0; a leftover would spoil the next test's counts. Both handlers capture this
  // fixture and are removed last, because those messages may still reach them.
  void TearDown() override {
    ACMWaveOut1.Close();
    HandleMessagesUntil([] { return PendingBuffers == 0; });
    SetVisFeed({});
    SetMessageHandler({});
  }

  // Many callers pass a temporary string that dies at the end of the statement, so the tests rely
  // on Write not needing the bytes once it has returned.
  static void Write(const std::string& block) {
    ACMWaveOut1.Write(block.data(), static_cast<uint32_t>(block.size()));
  }

  // On this (user-interface) thread a Write that waited would never return.
  void ExpectWritesDiscarded() {
    // Seven is past the limit of five, so a Write that queued instead of discarding would be
    // caught here as a hang at the sixth block, if not by the count.
    for (int i = 0; i < 7; ++i)
      Write(Pattern(kBlock, i));
    EXPECT_EQ(PendingBuffers, 0);
    EXPECT_EQ(WaveOutHandle, nullptr);
  }

  TVirtualWaveDevice device{"100"};
  std::vector<std::string> messages;
  std::vector<std::string> fed;
};

TEST_F(ACMWaveOutTest, WritesBeforeOpenAreDiscarded) {
  ExpectWritesDiscarded();
}

TEST_F(ACMWaveOutTest, AFailedOpenShowsItsMessageAndWritesAreDiscarded) {
  ScopedEnv unknown("VELORA_AUDIO_DEVICE", "velora_no_such_pcm");
  // Keeps what the failed open prints out of the test log. The capture has to be ended by
  // GetCapturedStderr, since gtest allows one at a time.
  testing::internal::CaptureStderr();
  OpenWaveOutput();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages, std::vector<std::string>{"Open wave device fail!"});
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
  // Closing earlier could cut the block short, as the last ACMWaveOutTest shows.
  HandleMessagesUntil([] { return PendingBuffers == 0; });
  ACMWaveOut1.Close();
  EXPECT_TRUE(device.Captured() == block) << device.Captured().size() << " bytes played";
  EXPECT_EQ(messages, std::vector<std::string>{}) << "each header unprepared without error";
}

// Nothing comes back while this thread handles no messages, so the sixth Write of the
// streaming thread must wait; it may return only once this thread has let a done message in.
TEST_F(ACMWaveOutTest, TheSixthWriteReturnsOnlyAfterABlockIsHandedBack) {
  OpenWaveOutput();
  std::atomic<int> returned{0};
  std::atomic<bool> handlingMessages{false};
  std::atomic<bool> sixthAfterMessages{false};
  std::thread streaming([&] {
    for (int i = 0; i < 6; ++i) {
      Write(Pattern(kBlock, i));
      if (i == 5) sixthAfterMessages = handlingMessages.load();
      ++returned;
      // A change of the counter is no message, so the loop is woken to test its condition again.
      WakeMessageLoop();
    }
  });
  // A waiting Write is already counted, so 6 means that the sixth call has begun. The fifth had
  // then raised returned, which makes the check for 5 below free of a race.
  while (PendingBuffers != 6)
    std::this_thread::yield();
  EXPECT_EQ(returned, 5);
  handlingMessages = true;
  HandleMessagesUntil([&] { return returned == 6; });
  streaming.join();
  EXPECT_TRUE(sixthAfterMessages);
  EXPECT_LE(PendingBuffers, 5);
}

TEST_F(ACMWaveOutTest, CloseReleasesAWriteWaitingForRoom) {
  OpenWaveOutput();
  std::thread streaming([] {
    for (int i = 0; i < 6; ++i)
      Write(Pattern(kBlock, i));
  });
  while (PendingBuffers != 6)
    std::this_thread::yield();
  // Close has to come before join: this thread handles no messages meanwhile, so the sixth Write
  // would otherwise wait forever.
  ACMWaveOut1.Close();
  streaming.join();
  HandleMessagesUntil([] { return PendingBuffers == 0; });
  std::string sixth = Pattern(kBlock, 5);
  EXPECT_EQ(device.Captured().find(sixth.substr(0, 64)), std::string::npos) << "sixth discarded";
}

TEST_F(ACMWaveOutTest, AHandedBackBlockFeedsTheBlockNowAtTheFront) {
  OpenWaveOutput();
  std::string a = Pattern(8192, 1), b = Pattern(8192, 2), c = Pattern(4096, 3);
  Write(a);
  HandleMessagesUntil([] { return PendingBuffers == 0; });
  // The entry of a stays listed. With b and c the list is a, b, c: when b comes back, a is dropped
  // and b fed; when c comes back, b is dropped and c fed. That makes two feeds for three blocks.
  EXPECT_EQ(fed.size(), 0u) << "one entry listed: nothing fed";
  Write(b);
  Write(c);
  HandleMessagesUntil([] { return PendingBuffers == 0; });
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_TRUE(fed[0] == b) << "the stale entry of a dropped, b at the front";
  EXPECT_TRUE(fed[1] == c);
}

// At real speed the five blocks are still on the device when it closes.
TEST_F(ACMWaveOutTest, CloseHandsBackEveryQueuedBlockWithoutUnpreparing) {
  ScopedEnv realTime("VELORA_AUDIO_SPEED", "1");
  OpenWaveOutput();
  for (int i = 0; i < 5; ++i)
    Write(Pattern(kBlock, i));
  EXPECT_EQ(PendingBuffers, 5);
  ACMWaveOut1.Close();
  EXPECT_EQ(WaveOutHandle, nullptr);
  // The done messages of the five blocks are handled after this point, when the handle is already
  // null.
  EXPECT_TRUE(Closing);
  HandleMessagesUntil([] { return PendingBuffers == 0; });
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_LT(device.Captured().size(), 5 * kBlock);
}

TEST(PcmFormatTest, IsCdAudioBuiltOnce) {
  const WAVEFORMATEX* format = GetPcmFormat();
  EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(format->nChannels, 2);
  EXPECT_EQ(format->nSamplesPerSec, 44100u);
  // 44100 samples per second times 4 bytes, which are 2 channels of 16 bits.
  EXPECT_EQ(format->nAvgBytesPerSec, 176400u);
  EXPECT_EQ(format->nBlockAlign, 4);
  EXPECT_EQ(format->wBitsPerSample, 16);
  EXPECT_EQ(format->cbSize, 0);
  EXPECT_EQ(GetPcmFormat(), format);
}

}  // namespace
