/*
 * Sets up the device through environment variables and a shared stepped clock, all before a test
 * opens it.
 */
#include "tests/support/virtual_wave_device.h"

#include "platform/waveout/clock_sink.h"
#include "tests/support/file_text.h"

// dir_ is declared before capture_, which needs its path, and so is also removed after it.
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
