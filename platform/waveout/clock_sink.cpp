#include "platform/waveout/clock_sink.h"
#include "platform/cd_audio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

namespace waveout {
namespace {

using Clock = std::chrono::steady_clock;

class TClockSink : public TWaveSink {
 public:
  TClockSink(double speed, std::FILE* capture, std::string capturePath)
      : bytesPerSecond_(kBytesPerSecond * speed),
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
    end_ = std::max(end_, Clock::now()) + std::chrono::duration_cast<Clock::duration>(seconds);
    std::this_thread::sleep_until(end_);
    return true;
  }

  // Play returns only once its bytes have been "heard".
  uint32_t Unplayed() override { return 0; }
  void Drop() override {}

 private:
  void Capture(const uint8_t* data, uint32_t length) {
    if (capture_ == nullptr) return;
    if (std::fwrite(data, 1, length, capture_) == length) return;
    std::fprintf(stderr, "velora: cannot write the audio capture file %s: %s; capture stopped\n",
                 capturePath_.c_str(), std::strerror(errno));
    std::fclose(capture_);
    capture_ = nullptr;
  }

  double bytesPerSecond_;
  std::FILE* capture_;
  std::string capturePath_;
  Clock::time_point end_{};
};

}  // namespace

MMRESULT OpenVirtualSink(double Speed, const std::string& CapturePath,
                         std::unique_ptr<TWaveSink>& Sink) {
  std::FILE* capture = nullptr;
  if (!CapturePath.empty()) {
    capture = std::fopen(CapturePath.c_str(), "wb");
    if (capture == nullptr) {
      std::fprintf(stderr, "velora: cannot create the audio capture file %s: %s\n",
                   CapturePath.c_str(), std::strerror(errno));
      return MMSYSERR_ERROR;
    }
  }
  Sink = std::make_unique<TClockSink>(Speed, capture, CapturePath);
  return MMSYSERR_NOERROR;
}

std::unique_ptr<TWaveSink> MakeSilentSink() {
  return std::make_unique<TClockSink>(1.0, nullptr, std::string());
}

}  // namespace waveout
