// The numbers of CD digital audio that every layer shares, kept once here at the bottom: a disc
// frame of 2352 bytes, 75 frames a second, 44100 Hz 16-bit stereo samples.
#pragma once

#include <cstddef>
#include <cstdint>

// One frame (sector) of the disc, as READ CD returns it whole.
inline constexpr std::size_t kFrameBytes = 2352;
inline constexpr int32_t kFramesPerSecond = 75;
inline constexpr int32_t kSampleRate = 44100;
inline constexpr int32_t kChannels = 2;
inline constexpr int32_t kBitsPerSample = 16;
// One sample frame: a left and a right 16-bit sample.
inline constexpr int32_t kBytesPerSampleFrame = kChannels * kBitsPerSample / 8;
inline constexpr int32_t kBytesPerSecond = kSampleRate * kBytesPerSampleFrame;  // 176400
static_assert(kFrameBytes * kFramesPerSecond == kBytesPerSecond);
