// The wave-out layer on the virtual device: what it plays (the capture file), in what order it
// hands buffers back and on which thread, its volume, reset and close, and its refusals. The
// device's clock stands still until a test steps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_loop.h"
#include "platform/waveout/device_choice.h"
#include "platform/waveout/wave_device.h"
#include "platform/waveout/waveout.h"
#include "tests/support/case_name.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"
#include "tests/support/wave_out_session.h"

using namespace waveout;

namespace {

// Exercises the waveOut calls end to end: a test opens a session, queues buffers, moves the clock
// on by the playing time of a byte count, waits for the done notices and then compares flags,
// order and captured sound. Sound is measured in bytes throughout, one second being 44100 frames
// of 2 channels of 2 bytes, which is 176400. Tests that read the capture do so after the session's
// scope has ended, so they copy what was written out of the session first. The pause test needs a
// sink that holds sound back, so it installs TBufferingSink through SetSinkOpener and steers it
// with a byte allowance instead of a clock.
constexpr std::size_t kOneSecond = 176400;

std::string Samples(const std::vector<int16_t>& Values) {
  std::string bytes(Values.size() * 2, '\0');
  std::memcpy(bytes.data(), Values.data(), bytes.size());
  return bytes;
}

// Inverse of Samples. The halved size rounds down, so a stray odd byte at the end is dropped and
// the copy never reads past Bytes: 5 bytes give 2 values.
std::vector<int16_t> SamplesOf(const std::string& Bytes) {
  std::vector<int16_t> values(Bytes.size() / 2);
  std::memcpy(values.data(), Bytes.data(), values.size() * 2);
  return values;
}

TEST(WaveOutLayerTest, PlaysEveryByteAndHandsBuffersBackInOrderOnTheUserInterfaceThread) {
  TVirtualWaveDevice device;
  std::vector<WAVEHDR*> headers;
  std::string written;
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    // Odd sizes and an empty buffer, around the worker's 4096-byte chunks.
    for (std::size_t size : {37632u, 1000u, 0u, 4098u, 10u}) {
      headers.push_back(session.Play(Pattern(size, static_cast<int>(headers.size()))));
    }
    // The step covers all five buffers at once, 42740 bytes or about 0.24 s, so it has to come
    // after the last Play. The empty buffer adds no time but must still come back in its place.
    device.Clock().Step(PlayingTime(session.AllWritten().size()));
    ASSERT_TRUE(session.WaitForDone(headers.size()));
    EXPECT_EQ(session.Done, headers);
    for (std::thread::id thread : session.DoneThreads)
      EXPECT_EQ(thread, std::this_thread::get_id());
    for (UINT message : session.Messages)
      EXPECT_EQ(message, MM_WOM_DONE);
    // WHDR_INQUEUE must be gone and WHDR_PREPARED must remain: being played does not unprepare a
    // header.
    for (WAVEHDR* header : headers) {
      EXPECT_EQ(header->dwFlags, WHDR_DONE | WHDR_PREPARED) << "header " << header;
    }
    EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
    written = session.AllWritten();
  }
  EXPECT_TRUE(device.Captured() == written)
      << "captured " << device.Captured().size() << " bytes of " << written.size();
}

// The low word of Volume scales the left channel and the high word the right; Expected holds left
// and right samples alternately, like the input.
struct TVolumeCase {
  DWORD Volume;
  std::vector<int16_t> Expected;
};

class WaveOutVolumeTest : public ::testing::TestWithParam<TVolumeCase> {};

// Left, right sample pairs; the channel volumes are 0..0xFFFF and round toward zero.
TEST_P(WaveOutVolumeTest, ScalesEachChannelByItsWord) {
  // The two extremes would show an overflow or a wrap, and -1 and 1 show the rounding: at half
  // volume both must become 0, where rounding down would leave -1.
  const std::vector<int16_t> input = {20000, -20000, 32767, -32768, -1, 1};
  TVirtualWaveDevice device;
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(session.Handle, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu) << "full volume when opened";
    ASSERT_EQ(waveOutSetVolume(session.Handle, GetParam().Volume), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutGetVolume(session.Handle, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, GetParam().Volume);
    session.Play(Samples(input));
    device.Clock().Step(PlayingTime(input.size() * 2));
    ASSERT_TRUE(session.WaitForDone(1));
    EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(SamplesOf(device.Captured()), GetParam().Expected);
}

// In 0x4000C000 the left word 0xC000 is three quarters and the right word 0x4000 one quarter. So
// 20000 becomes 15000, -20000 becomes -5000, and 32767 becomes 24575.25, cut to 24575.
INSTANTIATE_TEST_SUITE_P(
    Volumes, WaveOutVolumeTest,
    ::testing::Values(TVolumeCase{0xFFFFFFFF, {20000, -20000, 32767, -32768, -1, 1}},
                      TVolumeCase{0x00000000, {0, 0, 0, 0, 0, 0}},
                      TVolumeCase{0x80008000, {10000, -10000, 16383, -16384, 0, 0}},
                      TVolumeCase{0x0000FFFF, {20000, 0, 32767, 0, -1, 0}},
                      TVolumeCase{0xFFFF0000, {0, -20000, 0, -32768, 0, 1}},
                      TVolumeCase{0x4000C000, {15000, -5000, 24575, -8192, 0, 0}}),
    [](const auto& test) { return "Volume" + Hex(test.param.Volume, 8); });

// Three seconds are queued and one is heard; a reset then stops the device within the chunk it
// has begun, and all three come back, in order, even after the device is closed.
TEST(WaveOutLayerTest, ResetStopsAndHandsBackEveryQueuedBufferInOrder) {
  TVirtualWaveDevice device;
  std::string written;
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    std::vector<WAVEHDR*> headers;
    for (int i = 0; i < 3; ++i)
      headers.push_back(session.Play(Pattern(kOneSecond, i)));
    device.Clock().Step(PlayingTime(kOneSecond));
    ASSERT_TRUE(session.WaitForDone(1));
    EXPECT_EQ(waveOutReset(session.Handle), MMSYSERR_NOERROR);
    // No messages are handled between the reset and this check, so the flags must be set by the
    // time waveOutReset returns. The done notices arrive later, through the message loop.
    for (WAVEHDR* header : headers)
      EXPECT_EQ(header->dwFlags, WHDR_DONE | WHDR_PREPARED);
    EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(session.WaitForDone(3));
    // Handles whatever is still queued, so that a buffer reported twice would show up as an extra
    // entry in Done.
    HandleMessages(false);
    EXPECT_EQ(session.Done, headers) << "each once, in order";
    written = session.AllWritten();
  }
  std::string captured = device.Captured();
  EXPECT_GE(captured.size(), kOneSecond);
  // The reset may let the chunk in progress finish, which allows one chunk beyond the second that
  // was stepped, but no more.
  EXPECT_LE(captured.size(), kOneSecond + TWaveDevice::kChunkBytes);
  EXPECT_TRUE(written.compare(0, captured.size(), captured) == 0) << "played in order";
}

// At four times real speed a second of sound is heard in a quarter of a second.
TEST(WaveOutLayerTest, TheVirtualDevicePlaysAtItsSpeed) {
  TVirtualWaveDevice device("4");
  TWaveOutSession session;
  ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
  session.Play(Pattern(kOneSecond, 1));
  // The step is the playing time of 44100 bytes, a quarter of a second. A device that ignored its
  // speed setting would have played only a quarter of the buffer, and the wait would fail.
  device.Clock().Step(PlayingTime(kOneSecond / 4));
  EXPECT_TRUE(session.WaitForDone(1));
}

// The clock stands still, so the buffer stays queued until the reset.
TEST(WaveOutLayerTest, QueuedBuffersCannotBeUnpreparedNorTheDeviceClosed) {
  TVirtualWaveDevice device;
  TWaveOutSession session;
  ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
  WAVEHDR* header = session.Play(Pattern(kOneSecond, 1));
  EXPECT_EQ(waveOutUnprepareHeader(session.Handle, header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutWrite(session.Handle, header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutClose(session.Handle), WAVERR_STILLPLAYING);
  // The three refused calls must leave the header as it was, still queued and still prepared.
  EXPECT_EQ(header->dwFlags, WHDR_INQUEUE | WHDR_PREPARED);

  EXPECT_EQ(waveOutReset(session.Handle), MMSYSERR_NOERROR);
  ASSERT_TRUE(session.WaitForDone(1));
  EXPECT_EQ(waveOutUnprepareHeader(session.Handle, header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  // Unpreparing takes away WHDR_PREPARED only; WHDR_DONE stays set.
  EXPECT_EQ(header->dwFlags, WHDR_DONE);
  EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
}

TEST(WaveOutLayerTest, HeadersMustBePreparedToBeWrittenButNotToBeUnprepared) {
  TVirtualWaveDevice device;
  TWaveOutSession session;
  ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
  std::string data = Pattern(64, 1);
  WAVEHDR header{data.data(), 64, 0, 0, 0, 0, nullptr, 0};
  EXPECT_EQ(waveOutWrite(session.Handle, &header, sizeof header), WAVERR_UNPREPARED);
  EXPECT_EQ(waveOutUnprepareHeader(session.Handle, &header, sizeof header), MMSYSERR_NOERROR);
  // A header size one byte short of WAVEHDR is refused before anything is marked, so the flags
  // checked next are still 0.
  EXPECT_EQ(waveOutPrepareHeader(session.Handle, &header, sizeof header - 1), MMSYSERR_INVALPARAM);
  EXPECT_EQ(header.dwFlags, 0u);
}

TEST(WaveOutLayerTest, ClosedAndUnknownHandlesAreRefused) {
  TVirtualWaveDevice device;
  HWAVEOUT closed = nullptr;
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    closed = session.Handle;
    ASSERT_EQ(waveOutClose(closed), MMSYSERR_NOERROR);
  }
  TWaveOutSession other;  // a later device must not answer to the old handle
  ASSERT_EQ(other.Open(), MMSYSERR_NOERROR);
  std::string data = Pattern(64, 1);
  WAVEHDR header{data.data(), 64, 0, 0, 0, 0, nullptr, 0};
  DWORD volume = 0;
  // The cast gives both entries the same type; with a bare nullptr the element type of the list
  // could not be deduced.
  for (HWAVEOUT handle : {closed, static_cast<HWAVEOUT>(nullptr)}) {
    EXPECT_EQ(waveOutPrepareHeader(handle, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutUnprepareHeader(handle, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutWrite(handle, &header, sizeof header), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutReset(handle), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutSetVolume(handle, 0), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutGetVolume(handle, &volume), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(handle), MMSYSERR_INVALHANDLE);
  }
  EXPECT_NE(other.Handle, closed);
}

TEST(WaveOutLayerTest, OpensDeviceZeroAndTheMapperInTheCdFormatOnly) {
  TVirtualWaveDevice device;
  // Closes at once whatever it manages to open, so no attempt is affected by a device left over
  // from the one before.
  auto open = [](UINT id, const WAVEFORMATEX* format) {
    HWAVEOUT handle = nullptr;
    MMRESULT result = waveOutOpen(&handle, id, format, nullptr, 0, 0);
    if (result == MMSYSERR_NOERROR) {
      EXPECT_EQ(waveOutClose(handle), MMSYSERR_NOERROR);
    }
    return result;
  };
  WAVEFORMATEX cd = CdAudioFormat();
  EXPECT_EQ(open(0, &cd), MMSYSERR_NOERROR);
  EXPECT_EQ(open(WAVE_MAPPER, &cd), MMSYSERR_NOERROR);
  EXPECT_EQ(open(1, &cd), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(open(0, nullptr), WAVERR_BADFORMAT);
  // The byte rate of each format agrees with its block size, for example 48000 * 4 = 192000. A
  // refusal therefore comes from the format itself and not from fields that contradict each other.
  WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  WAVEFORMATEX eightBit{WAVE_FORMAT_PCM, 2, 44100, 88200, 2, 8, 0};
  WAVEFORMATEX dat{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
  WAVEFORMATEX notPcm{3, 2, 44100, 176400, 4, 16, 0};
  for (const WAVEFORMATEX& format : {mono, eightBit, dat, notPcm}) {
    EXPECT_EQ(open(0, &format), WAVERR_BADFORMAT)
        << format.wFormatTag << "/" << format.nChannels << "/" << format.wBitsPerSample << "/"
        << format.nSamplesPerSec;
  }
  EXPECT_EQ(waveOutOpen(nullptr, 0, &cd, nullptr, 0, 0), MMSYSERR_INVALPARAM);
}

TEST(WaveOutLayerTest, CaptureFileThatCannotBeCreatedFailsTheOpen) {
  TempDir dir;
  // The directory "missing" is never created, so the capture file cannot be either. The open must
  // then fail, name the path on stderr and leave the handle null.
  std::string path = dir.file("missing/capture.raw");
  ScopedEnv deviceName("VELORA_AUDIO_DEVICE", "virtual");
  ScopedEnv capture("VELORA_AUDIO_CAPTURE", path);
  WAVEFORMATEX cd = CdAudioFormat();
  HWAVEOUT handle = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_EQ(waveOutOpen(&handle, 0, &cd, nullptr, 0, 0), MMSYSERR_ERROR);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos);
  EXPECT_EQ(handle, nullptr);
}

// A sound card's buffer: it holds the last Capacity bytes given, unheard, and lets bytes be
// heard only as far as the test allows. What it holds when dropped is never heard.
class TBufferingSink : public TWaveSink {
 public:
  static constexpr std::size_t kCapacity = 8192;

  // Data joins held_ before the wait, so bytes of an interrupted call still count in Unplayed
  // until Drop. With nothing allowed, two chunks of 4096 fit into kCapacity and a third blocks
  // until 4096 bytes may be heard or Interrupt is called.
  bool Play(const uint8_t* Data, uint32_t Length) override {
    std::unique_lock lock(mutex_);
    held_.append(reinterpret_cast<const char*>(Data), Length);
    changed_.wait(lock, [this] { return held_.size() <= kCapacity + Room() || interrupted_; });
    Hear(held_.size() > kCapacity ? held_.size() - kCapacity : 0);
    return true;
  }
  // Lets held bytes be heard as far as allowed before counting the rest. Play pushes out only what
  // exceeds kCapacity, so without this the last 8192 bytes would never be heard.
  uint32_t Unplayed() override {
    std::lock_guard lock(mutex_);
    Hear(std::min(held_.size(), Room()));
    return static_cast<uint32_t>(held_.size());
  }
  // Clearing interrupted_ here makes later Play calls block again; until then the flag stays set,
  // so an Interrupt that comes before the wait is not lost.
  void Drop() override {
    std::lock_guard lock(mutex_);
    held_.clear();
    interrupted_ = false;
    ++drops_;
  }
  void Interrupt() override {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
  }

  // Bytes is a total since the sink was made, not an addition: Allow(30000) followed by
  // Allow(60000) permits 60000 in all. It only wakes a waiting Play; bytes move to heard_ in Play
  // or Unplayed.
  void Allow(std::size_t Bytes) {
    std::lock_guard lock(mutex_);
    allowed_ = Bytes;
    changed_.notify_all();
  }
  std::string Heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  int Drops() {
    std::lock_guard lock(mutex_);
    return drops_;
  }

 private:
  // The comparison keeps the unsigned subtraction from wrapping when the allowance is below what
  // was already heard. The caller must hold mutex_, as for Hear.
  std::size_t Room() const { return allowed_ > heard_.size() ? allowed_ - heard_.size() : 0; }
  // Moves bytes from the front of held_ to heard_, which keeps their order. With 10000 asked for,
  // 2000 allowed and 8192 held, 2000 move.
  void Hear(std::size_t Bytes) {
    Bytes = std::min({Bytes, Room(), held_.size()});
    heard_.append(held_, 0, Bytes);
    held_.erase(0, Bytes);
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string held_, heard_;
  std::size_t allowed_ = 0;
  bool interrupted_ = false;
  int drops_ = 0;
};

// A pause drops what the card holds, so it is quiet at once, and plays it first after the
// restart: every byte written is heard once, in order.
TEST(WaveOutLayerTest, PauseDropsWhatTheCardHoldsAndPlaysItAfterTheRestart) {
  TBufferingSink* sink = nullptr;
  SetSinkOpener([&sink](std::unique_ptr<TWaveSink>& Sink) {
    auto made = std::make_unique<TBufferingSink>();
    // The unique_ptr passed on owns the sink; this plain pointer is for steering it while the
    // device is open, which is why the heard bytes are copied before waveOutClose.
    sink = made.get();
    Sink = std::move(made);
    return MMSYSERR_NOERROR;
  });
  std::string written;
  std::string heard;
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    for (int i = 0; i < 3; ++i)
      session.Play(Pattern(20000, i));
    written = session.AllWritten();
    sink->Allow(30000);
    ASSERT_TRUE(HandleMessagesUntil([&] { return sink->Heard().size() == 30000; }, "30000 heard"));
    EXPECT_EQ(waveOutPause(session.Handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(HandleMessagesUntil([&] { return sink->Drops() == 1; }, "the card dropped"));
    // Paused, the card may play on, but it holds nothing more to play.
    sink->Allow(written.size());
    // The 30000 bytes heard cover the first buffer of 20000 and half of the second, so one buffer
    // can come back although the device is paused.
    ASSERT_TRUE(session.WaitForDone(1));
    EXPECT_EQ(sink->Heard().size(), 30000u) << "the card played on through the pause";
    EXPECT_EQ(waveOutRestart(session.Handle), MMSYSERR_NOERROR);
    ASSERT_TRUE(session.WaitForDone(3));
    heard = sink->Heard();
    EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
  }
  // The opener refers to the local variable sink, so it must not stay installed after this test
  // returns.
  SetSinkOpener({});
  // A byte played again after the restart would make heard longer than the 60000 written, and a
  // dropped one that was not repeated would make it shorter.
  EXPECT_EQ(heard.size(), written.size());
  EXPECT_TRUE(heard == written) << "each byte once, in order";
}

}  // namespace
