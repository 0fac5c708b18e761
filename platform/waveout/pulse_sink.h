// The desktop's sound server through PulseAudio's API, which PipeWire serves as well
// (pipewire-pulse): one playback stream of 44100 Hz 16-bit stereo that names the player, its
// icon and the media role "music", so the desktop's mixer and its rules (ducking, a volume kept
// per application) know it. Corked while there is nothing to play, so the server can suspend
// the device. The only file of the program that knows libpulse.
#pragma once

#include <memory>
#include <string>

#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

// Connects to the server (never starting one) and opens a stream on the named sink, or on the
// server's default sink when SinkName is empty. MMSYSERR_NODRIVER when no server answers or it
// refuses the stream, with the reason in Why.
MMRESULT OpenPulseSink(const std::string& SinkName, std::unique_ptr<TWaveSink>& Sink,
                       std::string& Why);

}  // namespace waveout
