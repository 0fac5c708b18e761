// Which device waveOutOpen opens, read from the environment each time:
//   VELORA_AUDIO_DEVICE   unset or empty: the desktop's sound server when one answers, ALSA's
//                         "default" PCM otherwise;
//                         "pulse": the sound server's default sink (PulseAudio, or PipeWire
//                         through pipewire-pulse); "pulse:SINK": the server's sink named SINK;
//                         "alsa:PCM" or a plain PCM name: that ALSA PCM;
//                         "virtual": the device that plays by the clock alone
//   VELORA_AUDIO_SPEED    virtual device only: how many times faster than real time it plays
//                         (a positive decimal, default 1)
//   VELORA_AUDIO_CAPTURE  virtual device only: a file that receives every byte it plays, in
//                         order, after the volume
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

// Opens the chosen device's sink, or says in Why, for the user, which device it tried, what
// went wrong and what to check.
MMRESULT OpenChosenSink(std::unique_ptr<TWaveSink>& Sink, std::string& Why);

// Opens a sink in place of the environment's choice: tests put a device of their own in with
// it. An empty opener puts the environment's choice back. Devices already open keep theirs.
using TSinkOpener = std::function<MMRESULT(std::unique_ptr<TWaveSink>& Sink)>;
void SetSinkOpener(TSinkOpener Opener);

// The speed a VELORA_AUDIO_SPEED text asks for. Anything but a positive decimal is reported on
// standard error and gives 1, as does no text at all (without a report).
double ParseAudioSpeed(const char* Text);

}  // namespace waveout
