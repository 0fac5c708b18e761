#include "tests/support/virtual_wave_device.h"

#include "platform/message_loop.h"
#include "tests/support/file_text.h"

TVirtualWaveDevice::TVirtualWaveDevice(const std::string& Speed)
    : device_("VELORA_AUDIO_DEVICE", "virtual"),
      speed_("VELORA_AUDIO_SPEED", Speed),
      capture_("VELORA_AUDIO_CAPTURE", dir_.file("capture.raw")) {}

std::string TVirtualWaveDevice::Captured() const {
  return ReadFileText(dir_.file("capture.raw"));
}

// Qt's Unix event loop handles what is already queued before it blocks, so the awaited message
// may be handled at the start of a blocking call that then waits for one more; the timer ends
// such a wait.
void HandleMessagesUntil(const std::function<bool()>& Done) {
  while (!Done())
    HandleMessages(true);
}
