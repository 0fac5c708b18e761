// Which device waveOutOpen opens, read from the environment each time:
//   VELORA_AUDIO_DEVICE   an ALSA PCM name (default "default"), or "virtual" for the device
//                         that plays by the clock alone
//   VELORA_AUDIO_SPEED    virtual device only: how many times faster than real time it plays
//                         (a positive decimal, default 1)
//   VELORA_AUDIO_CAPTURE  virtual device only: a file that receives every byte it plays, in
//                         order, after the volume
#pragma once

#include <functional>
#include <memory>

#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

// Opens the chosen device's sink, or says why not.
MMRESULT OpenChosenSink(std::unique_ptr<TWaveSink>& Sink);

// Opens a sink in place of the environment's choice: tests put a device of their own in with
// it. An empty opener puts the environment's choice back. Devices already open keep theirs.
using TSinkOpener = std::function<MMRESULT(std::unique_ptr<TWaveSink>& Sink)>;
void SetSinkOpener(TSinkOpener Opener);

// The speed a VELORA_AUDIO_SPEED text asks for. Anything but a positive decimal is reported on
// standard error and gives 1, as does no text at all (without a report).
double ParseAudioSpeed(const char* Text);

}  // namespace waveout
