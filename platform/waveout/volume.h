// A device's volume applied to the samples it plays: 16-bit stereo, left channel scaled by the
// low word of the volume, right by the high word, 0xFFFF leaving a channel unchanged.
#pragma once

#include <cstdint>

namespace waveout {

inline constexpr uint32_t kFullVolume = 0xFFFFFFFF;

// Copies Length bytes of interleaved samples, starting with a left sample, from From to To,
// scaled by Volume (rounded toward zero). A trailing odd byte is copied as it is.
void CopyScaled(const uint8_t* From, uint8_t* To, uint32_t Length, uint32_t Volume);

}  // namespace waveout
