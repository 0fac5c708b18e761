#include "tests/support/virtual_wave_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/message_loop.h"
#include "platform/waveout/clock_sink.h"
#include "tests/support/file_text.h"

TVirtualWaveDevice::TVirtualWaveDevice(const std::string& Speed)
    : device_("VELORA_AUDIO_DEVICE", "virtual"),
      speed_("VELORA_AUDIO_SPEED", Speed),
      capture_("VELORA_AUDIO_CAPTURE", dir_.file("capture.raw")),
      clock_(std::make_shared<TSteppedClock>()) {
  waveout::SetVirtualDeviceClock(clock_);
}

TVirtualWaveDevice::~TVirtualWaveDevice() {
  waveout::SetVirtualDeviceClock(nullptr);
}

std::string TVirtualWaveDevice::Captured() const {
  return ReadFileText(dir_.file("capture.raw"));
}

// A blocking HandleMessages returns only when something arrives, so an alarm thread wakes the
// loop now and then to have the time limit looked at.
bool HandleMessagesUntil(const std::function<bool()>& Done, const std::string& What) {
  constexpr auto kLimit = std::chrono::seconds(60);
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  std::jthread alarm([](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any ring;
    std::unique_lock lock(mutex);
    while (!ring.wait_for(lock, stop, std::chrono::milliseconds(100), [] { return false; }) &&
           !stop.stop_requested())
      WakeMessageLoop();
  });
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "gave up after " << kLimit.count() << " s waiting for " << What;
      return false;
    }
    HandleMessages(true);
  }
  return true;
}
