// The sound card through an ALSA PCM: 44100 Hz 16-bit stereo, interleaved, about 200 ms of
// buffer. The only file of the program that knows ALSA.
#pragma once

#include <memory>
#include <string>

#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

// Opens the named PCM for playback. MMSYSERR_ALLOCATED when it is busy, WAVERR_BADFORMAT
// when it refuses the format, MMSYSERR_NODRIVER when it cannot be opened at all; each with the
// reason in Why.
MMRESULT OpenAlsaSink(const std::string& Name, std::unique_ptr<TWaveSink>& Sink, std::string& Why);

}  // namespace waveout
