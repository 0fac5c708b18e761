// Vocal cancel (both channels become right minus left) and the echo, which mixes two delayed
// copies of its own past output into the signal. Both work in place on interleaved stereo
// samples and handle Length div 4 sample frames.
#pragma once

#include <cstdint>

inline constexpr int32_t kEchoRingSamples = 65536;
// The echo's own past output, interleaved like the block, and the index of the next left
// sample to write (always even). Owned by the streaming thread.
extern int16_t EchoRing[kEchoRingSamples];
extern int32_t EchoWritePos;

void VocalCancel(int16_t* Block, int32_t Length);
// Delay in samples: the echo trackbar's position times its step (1103 sample frames). Below 1
// nothing happens, not even to the ring. Any delay reads inside the ring, taken modulo its size.
void Echo(int16_t* Block, int32_t Length, int32_t Delay);
void ResetEcho();
