// Disc positions: frames (1/75 s) and their minute:second:frame form. Logical block 0 is
// disc time 00:02:00, so an MSF address is the block address plus 150 frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/cd_audio.h"

namespace emulated {

inline constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
inline constexpr int kMsfLbaOffset = 2 * kFramesPerSecond;

struct Msf {
  int minute = 0;
  int second = 0;
  int frame = 0;
};

constexpr Msf MsfFromFrames(int64_t frames) {
  return {static_cast<int>(frames / kFramesPerMinute),
          static_cast<int>(frames / kFramesPerSecond % 60),
          static_cast<int>(frames % kFramesPerSecond)};
}

constexpr int64_t FramesFromMsf(const Msf& msf) {
  return int64_t{msf.minute} * kFramesPerMinute + msf.second * kFramesPerSecond + msf.frame;
}

// "mm:ss:ff", as CUE sheets write positions and lengths.
inline std::string CueTime(int64_t frames) {
  const Msf msf = MsfFromFrames(frames);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", msf.minute, msf.second, msf.frame);
  return text;
}

}  // namespace emulated
