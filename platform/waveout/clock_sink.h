// The virtual device: plays by the clock alone, optionally faster than real time, and can
// write every byte it plays to a file.
#pragma once

#include <memory>
#include <string>

#include "platform/waveout/wave_clock.h"
#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

// Opens the virtual device; an empty CapturePath captures nothing. MMSYSERR_ERROR (with a
// line on standard error) when the capture file cannot be created.
MMRESULT OpenVirtualSink(double Speed, const std::string& CapturePath,
                         std::unique_ptr<TWaveSink>& Sink);

// The clock that virtual devices opened from now on play by; nullptr puts the steady clock
// back. A device keeps the clock it was opened with.
void SetVirtualDeviceClock(std::shared_ptr<TWaveClock> Clock);

}  // namespace waveout
