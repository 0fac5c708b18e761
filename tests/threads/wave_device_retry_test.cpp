// A device whose sink fails while playing: it holds what it was given, tells the user once,
// opens a new sink when it can and plays on from the first byte the old one may not have
// played; a reset still hands everything back; a sink with everything heard is told to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/waveout/wave_device.h"
#include "tests/support/wait_until.h"
#include "tests/support/wave_out_session.h"

using namespace waveout;

namespace {

// What the sinks of one device did, shared with the test.
struct TSinkLog {
  std::mutex Lock;
  std::vector<std::string> Played;  // each sink's bytes, in the order the sinks were opened
  int Rests = 0;
};

// Takes bytes at once and holds the last Unheard of them unheard; fails the Play that would take
// it past FailAt bytes, and counts those unheard too.
class TFakeSink : public TWaveSink {
 public:
  TFakeSink(std::shared_ptr<TSinkLog> Log, uint64_t FailAt, uint32_t Unheard)
      : log_(std::move(Log)), failAt_(FailAt), unheard_(Unheard) {
    std::lock_guard lock(log_->Lock);
    index_ = log_->Played.size();
    log_->Played.emplace_back();
  }

  bool Play(const uint8_t* Data, uint32_t Length) override {
    if (failed_ || taken_ + Length > failAt_) {
      if (!failed_) lost_ = Length;
      failed_ = failed_ || Length > 0;
      return !failed_;
    }
    taken_ += Length;
    std::lock_guard lock(log_->Lock);
    log_->Played[index_].append(reinterpret_cast<const char*>(Data), Length);
    return true;
  }
  uint32_t Unplayed() override {
    return static_cast<uint32_t>(std::min<uint64_t>(taken_, unheard_) + lost_);
  }
  void Drop() override {}
  void Rest() override {
    std::lock_guard lock(log_->Lock);
    ++log_->Rests;
  }
  std::string Failure() override { return "the fake sink failed"; }

 private:
  std::shared_ptr<TSinkLog> log_;
  uint64_t failAt_;
  uint32_t unheard_;
  std::size_t index_ = 0;
  uint64_t taken_ = 0;
  uint32_t lost_ = 0;
  bool failed_ = false;
};

constexpr uint64_t kNever = ~uint64_t{0};

int Returned = 0;
void CountDone(HWAVEOUT, UINT Message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (Message == MM_WOM_DONE) ++Returned;
}

class WaveDeviceRetryTest : public ::testing::Test {
 protected:
  WaveDeviceRetryTest() {
    Returned = 0;
    SetNoticeHandler([this](const std::string& Text) { notices.push_back(Text); });
  }
  ~WaveDeviceRetryTest() override { SetNoticeHandler({}); }

  // A device whose first sink fails at FailAt; the next attempt to open one fails, the one
  // after gives a sink that never fails.
  std::unique_ptr<TWaveDevice> MakeDevice(uint64_t FailAt, uint32_t Unheard) {
    auto opener = [log = log, attempts = 0](std::unique_ptr<TWaveSink>& Sink,
                                            std::string& Why) mutable -> MMRESULT {
      if (++attempts == 1) {
        Why = "not yet";
        return MMSYSERR_NODRIVER;
      }
      Sink = std::make_unique<TFakeSink>(log, kNever, 0);
      return MMSYSERR_NOERROR;
    };
    return std::make_unique<TWaveDevice>(nullptr, std::make_unique<TFakeSink>(log, FailAt, Unheard),
                                         opener, &CountDone, 0);
  }

  void Write(TWaveDevice& Device, std::size_t Count) {
    for (std::size_t i = 0; i < Count; ++i) {
      auto& [data, header] = buffers.emplace_back(Pattern(37632, static_cast<int>(i)), WAVEHDR{});
      header.lpData = data.data();
      header.dwBufferLength = static_cast<DWORD>(data.size());
      written += data;
      ASSERT_EQ(Device.Prepare(&header), MMSYSERR_NOERROR);
      ASSERT_EQ(Device.Write(&header), MMSYSERR_NOERROR);
    }
  }

  std::vector<std::string> Played() {
    std::lock_guard lock(log->Lock);
    return log->Played;
  }

  std::shared_ptr<TSinkLog> log = std::make_shared<TSinkLog>();
  std::deque<std::pair<std::string, WAVEHDR>> buffers;
  std::string written;
  std::vector<std::string> notices;
};

TEST_F(WaveDeviceRetryTest, PlaysOnWithANewSinkFromTheFirstByteNotHeard) {
  std::unique_ptr<TWaveDevice> device = MakeDevice(100000, 30000);
  Write(*device, 5);
  ASSERT_TRUE(HandleMessagesUntil([] { return Returned == 5; }, "every buffer back"));

  std::vector<std::string> played = Played();
  ASSERT_EQ(played.size(), 2u) << "one failed sink, one that played on";
  // Whole chunks went to the first sink; the last 30000 bytes of them are played again.
  const std::size_t resumed = played[0].size() - 30000;
  EXPECT_TRUE(played[0] == written.substr(0, played[0].size()));
  EXPECT_TRUE(played[1] == written.substr(resumed))
      << "the new sink should start at byte " << resumed << " and play " << written.size() - resumed
      << " bytes; it played " << played[1].size();
  ASSERT_TRUE(HandleMessagesUntil([this] { return !notices.empty(); }, "the notice"));
  EXPECT_EQ(notices, std::vector<std::string>{"The fake sink failed. Velora keeps its place and "
                                              "plays on by itself as soon as the sound is back."});
  EXPECT_EQ(device->Close(), MMSYSERR_NOERROR);
}

TEST_F(WaveDeviceRetryTest, HoldsWhatItWasGivenUntilAResetHandsItBack) {
  // Every later sink fails at once too: the device keeps failing and holding.
  std::atomic<int> opened{0};
  auto opener = [this, &opened](std::unique_ptr<TWaveSink>& Sink, std::string&) {
    Sink = std::make_unique<TFakeSink>(log, 0, 0);
    ++opened;
    return MMSYSERR_NOERROR;
  };
  TWaveDevice device(nullptr, std::make_unique<TFakeSink>(log, 4096 * 3, 0), opener, &CountDone, 0);
  Write(device, 3);
  ASSERT_TRUE(HandleMessagesUntil([&] { return device.Holding() && opened >= 2; },
                                  "two new sinks failing"));
  EXPECT_EQ(Returned, 0);
  EXPECT_EQ(device.Close(), WAVERR_STILLPLAYING);
  device.Reset();
  ASSERT_TRUE(HandleMessagesUntil([] { return Returned == 3; }, "every buffer back"));
  EXPECT_EQ(device.Close(), MMSYSERR_NOERROR);
  EXPECT_EQ(notices.size(), 1u) << "told once, however often the new sinks fail";
}

// Opened with nothing to play, the sink rests at once; then again once everything given has
// been heard.
TEST_F(WaveDeviceRetryTest, ASinkIsToldToRestWhenEverythingIsHeard) {
  TWaveDevice device(nullptr, std::make_unique<TFakeSink>(log, kNever, 0), nullptr, &CountDone, 0);
  auto rests = [this] {
    std::lock_guard lock(log->Lock);
    return log->Rests;
  };
  ASSERT_TRUE(HandleMessagesUntil([&] { return rests() == 1; }, "the sink resting at first"));
  Write(device, 2);
  ASSERT_TRUE(HandleMessagesUntil([] { return Returned == 2; }, "every buffer back"));
  ASSERT_TRUE(HandleMessagesUntil([&] { return rests() >= 2; }, "the sink resting"));
  const int rested = rests();
  Write(device, 1);
  ASSERT_TRUE(HandleMessagesUntil([] { return Returned == 3; }, "the next buffer back"));
  ASSERT_TRUE(HandleMessagesUntil([&] { return rests() > rested; }, "the sink resting again"));
  EXPECT_EQ(device.Close(), MMSYSERR_NOERROR);
  EXPECT_TRUE(notices.empty());
}

}  // namespace
