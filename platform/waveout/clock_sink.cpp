/*
 * Paces playback by a clock instead of a sound card: Play captures the bytes if asked to, then
 * sleeps until the moment they would have been heard. Interrupt sets a flag that stays up until
 * Drop clears it, so Drop has to come before normal playing resumes. The clock is picked once,
 * when the sink is opened.
 */
#include "platform/waveout/clock_sink.h"
#include "platform/cd_audio.h"
#include "platform/log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace waveout {
namespace {

std::mutex ClockLock;
std::shared_ptr<TWaveClock> ChosenClock;

std::shared_ptr<TWaveClock> VirtualDeviceClock() {
  std::lock_guard lock(ClockLock);
  return ChosenClock != nullptr ? ChosenClock : SteadyWaveClock();
}

class TClockSink : public TWaveSink {
 public:
  // Takes over the open capture file, null for none, and closes it. Speed must be above 0, as
  // chunk lengths are divided by the rate made from it: at 2, one second of sound takes half a
  // second.
  TClockSink(std::shared_ptr<TWaveClock> clock, double speed, std::FILE* capture,
             std::string capturePath)
      : clock_(std::move(clock)),
        bytesPerSecond_(kBytesPerSecond * speed),
        capture_(capture),
        capturePath_(std::move(capturePath)) {}

  ~TClockSink() override {
    if (capture_ != nullptr) std::fclose(capture_);
  }

  // Each chunk ends where the previous one ended (or now, after a pause), so the pace keeps
  // to the clock however long the caller takes between chunks.
  bool Play(const uint8_t* data, uint32_t length) override {
    Capture(data, length);
    auto seconds = std::chrono::duration<double>(length / bytesPerSecond_);
    // With end_ at 10.0 s and a chunk of 0.1 s, a caller back at 9.8 s sleeps until 10.1 s, while
    // one back only at 10.3 s sleeps until 10.4 s.
    end_ = std::max(end_, clock_->Now()) +
           std::chrono::duration_cast<TWaveClock::TTimePoint::duration>(seconds);
    clock_->SleepUntil(end_, interrupted_);
    return true;
  }

  // Play returns only once its bytes have been "heard", unless interrupted.
  uint32_t Unplayed() override { return 0; }

  // The next chunk starts now rather than where the interrupted one would have ended.
  void Drop() override {
    end_ = {};
    interrupted_ = false;
  }

  void Interrupt() override {
    // The flag goes up before the wake; a sleeper woken first could find it still down and sleep
    // on.
    interrupted_ = true;
    clock_->Wake();
  }

 private:
  void Capture(const uint8_t* data, uint32_t length) {
    if (capture_ == nullptr) return;
    if (std::fwrite(data, 1, length, capture_) == length) return;
    platform::Log(platform::LogLevel::warning,
                  "velora: cannot write the audio capture file %s: %s; capture stopped",
                  capturePath_.c_str(), std::strerror(errno));
    // Clearing the pointer lets playback go on without capture and keeps the destructor from
    // closing the file twice.
    std::fclose(capture_);
    capture_ = nullptr;
  }

  const std::shared_ptr<TWaveClock> clock_;
  double bytesPerSecond_;
  std::FILE* capture_;
  std::string capturePath_;
  TWaveClock::TTimePoint end_{};
  std::atomic<bool> interrupted_{false};
};

}  // namespace

MMRESULT OpenVirtualSink(double Speed, const std::string& CapturePath,
                         std::unique_ptr<TWaveSink>& Sink) {
  std::FILE* capture = nullptr;
  if (!CapturePath.empty()) {
    capture = std::fopen(CapturePath.c_str(), "wb");
    if (capture == nullptr) {
      platform::Log(platform::LogLevel::warning,
                    "velora: cannot create the audio capture file %s: %s", CapturePath.c_str(),
                    std::strerror(errno));
      return MMSYSERR_ERROR;
    }
  }
  Sink = std::make_unique<TClockSink>(VirtualDeviceClock(), Speed, capture, CapturePath);
  return MMSYSERR_NOERROR;
}

void SetVirtualDeviceClock(std::shared_ptr<TWaveClock> Clock) {
  // Opening a sink copies the shared pointer under this same lock, so replacing the clock here
  // cannot destroy one that a sink still uses.
  std::lock_guard lock(ClockLock);
  ChosenClock = std::move(Clock);
}

}  // namespace waveout
