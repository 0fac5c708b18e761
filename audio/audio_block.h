// The unit of audio the streaming thread moves: 16 CD-DA frames of interleaved signed 16-bit
// little-endian stereo samples at 44100 Hz.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/cd_audio.h"

static_assert(std::endian::native == std::endian::little,
              "CD-DA samples are little-endian and are processed in place");

inline constexpr int32_t kBlockFrames = 16;
inline constexpr int32_t kAudioBlockBytes = kBlockFrames * int32_t{kFrameBytes};  // 37632
// A block lengthened by the key shift at its lowest setting: 1.25 times an AudioBlock.
inline constexpr int32_t kBlockBufferBytes = 47040;
