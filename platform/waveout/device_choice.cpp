#include "platform/waveout/device_choice.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/parse_number.h"
#include "platform/waveout/alsa_sink.h"
#include "platform/waveout/clock_sink.h"

namespace waveout {
namespace {

std::mutex OpenerLock;
TSinkOpener ChosenOpener;

std::string Environment(const char* Name) {
  const char* value = std::getenv(Name);
  return value != nullptr ? value : "";
}

}  // namespace

double ParseAudioSpeed(const char* Text) {
  if (Text == nullptr || Text[0] == '\0') return 1.0;
  const std::optional<double> speed = platform::ParseNumber<double>(Text);
  if (speed && *speed > 0.0) return *speed;
  platform::Log(platform::LogLevel::warning,
                "velora: VELORA_AUDIO_SPEED \"%s\" is not a positive number; playing at normal "
                "speed",
                Text);
  return 1.0;
}

MMRESULT OpenChosenSink(std::unique_ptr<TWaveSink>& Sink) {
  {
    std::lock_guard lock(OpenerLock);
    if (ChosenOpener) return ChosenOpener(Sink);
  }
  std::string device = Environment("VELORA_AUDIO_DEVICE");
  if (device == "virtual") {
    return OpenVirtualSink(ParseAudioSpeed(std::getenv("VELORA_AUDIO_SPEED")),
                           Environment("VELORA_AUDIO_CAPTURE"), Sink);
  }
  return OpenAlsaSink(device.empty() ? "default" : device, Sink);
}

void SetSinkOpener(TSinkOpener Opener) {
  std::lock_guard lock(OpenerLock);
  ChosenOpener = std::move(Opener);
}

}  // namespace waveout
