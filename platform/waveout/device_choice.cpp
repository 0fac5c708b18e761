/*
 * Turns the device name from the environment into an open sink, and a failure into a text for the
 * user. OpenChosenSink asks an opener set through SetSinkOpener first and otherwise sorts the name
 * by its form. OpenServer, OpenAlsa and OpenAutomatic take the bare reason from the sink's own
 * opener and add the device tried and the advice. The replacement opener is the only state kept
 * between calls, guarded by OpenerLock.
 */
#include "platform/waveout/device_choice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/log.h"
#include "platform/parse_number.h"
#include "platform/waveout/alsa_sink.h"
#include "platform/waveout/clock_sink.h"
#include "platform/waveout/pulse_sink.h"

namespace waveout {
namespace {

std::mutex OpenerLock;
TSinkOpener ChosenOpener;

constexpr std::string_view kPulse = "pulse";
constexpr std::string_view kAlsaPrefix = "alsa:";

constexpr const char* kCheckServer =
    "Check that the desktop's sound server (PipeWire or PulseAudio) is running.";
constexpr const char* kCheckAlsa =
    "Check that a sound card is there and that your user may use it (on Debian, a member of the "
    "group \"audio\").";

// An unset variable and an empty one look the same to callers; the null test is needed because a
// std::string cannot be made from a null pointer.
std::string Environment(const char* Name) {
  const char* value = std::getenv(Name);
  return value != nullptr ? value : "";
}

MMRESULT OpenServer(const std::string& SinkName, std::unique_ptr<TWaveSink>& Sink,
                    std::string& Why) {
  std::string error;
  MMRESULT result = OpenPulseSink(SinkName, Sink, error);
  if (result == MMSYSERR_NOERROR) return result;
  Why = SinkName.empty() ? "The sound server did not take the sound (" + error + ").\n"
                         : "The sound server's sink \"" + SinkName + "\" did not take the sound (" +
                               error + ").\n";
  Why += kCheckServer;
  return result;
}

MMRESULT OpenAlsa(const std::string& Name, std::unique_ptr<TWaveSink>& Sink, std::string& Why) {
  std::string error;
  MMRESULT result = OpenAlsaSink(Name, Sink, error);
  if (result == MMSYSERR_NOERROR) return result;
  Why = "The ALSA device \"" + Name + "\" cannot be opened (" + error + ").\n" + kCheckAlsa;
  return result;
}

// The server when one answers, ALSA's "default" otherwise.
MMRESULT OpenAutomatic(std::unique_ptr<TWaveSink>& Sink, std::string& Why) {
  std::string serverError;
  // Any failure of the server leads on to ALSA, and its reason is shown only if ALSA fails too.
  // The code returned is then ALSA's.
  if (OpenPulseSink("", Sink, serverError) == MMSYSERR_NOERROR) return MMSYSERR_NOERROR;
  std::string alsaError;
  MMRESULT result = OpenAlsaSink("default", Sink, alsaError);
  if (result == MMSYSERR_NOERROR) return result;
  Why = "No sound server answered (" + serverError +
        "), and the ALSA device \"default\" cannot "
        "be opened (" +
        alsaError + ").\n" + kCheckServer + "\n" + kCheckAlsa;
  return result;
}

}  // namespace

double ParseAudioSpeed(const char* Text) {
  if (Text == nullptr || Text[0] == '\0') return 1.0;
  const std::optional<double> speed = platform::ParseNumber<double>(Text);
  // A text that parses can still be refused: "0" and "-2" both end in the warning and 1.0, which
  // keeps the sink from dividing by zero or running backwards.
  if (speed && *speed > 0.0) return *speed;
  platform::Log(platform::LogLevel::warning,
                "velora: VELORA_AUDIO_SPEED \"%s\" is not a positive number; playing at normal "
                "speed",
                Text);
  return 1.0;
}

MMRESULT OpenChosenSink(std::unique_ptr<TWaveSink>& Sink, std::string& Why) {
  {
    // The lock is held while the opener runs, so an opener must not call SetSinkOpener or
    // OpenChosenSink itself: the mutex is not recursive.
    std::lock_guard lock(OpenerLock);
    if (ChosenOpener) {
      MMRESULT result = ChosenOpener(Sink);
      if (result != MMSYSERR_NOERROR)
        Why = "The device put in place of the chosen one did not open.";
      return result;
    }
  }
  std::string device = Environment("VELORA_AUDIO_DEVICE");
  std::string_view name = device;
  if (name.empty()) return OpenAutomatic(Sink, Why);
  if (name == "virtual") {
    MMRESULT result = OpenVirtualSink(ParseAudioSpeed(std::getenv("VELORA_AUDIO_SPEED")),
                                      Environment("VELORA_AUDIO_CAPTURE"), Sink);
    if (result != MMSYSERR_NOERROR) {
      Why = "The virtual device cannot create its capture file \"" +
            Environment("VELORA_AUDIO_CAPTURE") + "\" (" + std::strerror(errno) + ").";
    }
    return result;
  }
  if (name == kPulse) return OpenServer("", Sink, Why);
  // The colon is part of the match, so "pulseaudio" falls through to ALSA as a PCM name.
  // "pulse:usb" asks for the sink "usb", and a bare "pulse:" leaves an empty name, which means the
  // default sink.
  if (name.substr(0, kPulse.size() + 1) == std::string(kPulse) + ":") {
    return OpenServer(std::string(name.substr(kPulse.size() + 1)), Sink, Why);
  }
  if (name.substr(0, kAlsaPrefix.size()) == kAlsaPrefix) {
    return OpenAlsa(std::string(name.substr(kAlsaPrefix.size())), Sink, Why);
  }
  // Whatever matched nothing above is passed on whole, so a mistyped name comes back as an ALSA
  // error that quotes it. The "alsa:" prefix is how a PCM called "pulse" or "virtual" can still be
  // reached.
  return OpenAlsa(device, Sink, Why);
}

void SetSinkOpener(TSinkOpener Opener) {
  // Waits for an opener that is still running, so the old one is not replaced in the middle of its
  // call.
  std::lock_guard lock(OpenerLock);
  ChosenOpener = std::move(Opener);
}

}  // namespace waveout
