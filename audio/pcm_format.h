// The format the wave output is opened with: PCM, 44100 Hz, 16-bit, stereo.
#pragma once

#include <cstddef>

#include "platform/waveout/waveout.h"

// The PCM format record, built on the first call and the same record afterwards. It lies in
// storage of the largest format size the system knows, zero beyond its fields.
const waveout::WAVEFORMATEX* GetPcmFormat();

// The size format records are kept in: the largest format size the system knows, and never
// smaller than WAVEFORMATEX.
std::size_t FormatRecordSize();
