/*
 * Converts trackbar positions to packed stereo volume words and back.
 */
#include "audio/volume_steps.h"

#include <cmath>

namespace {

constexpr double kStep = 6553.5;  // 65535 / 10

// Nearest integer, halves to even (the default rounding mode).
int64_t RoundHalfEven(double Value) {
  return static_cast<int64_t>(std::nearbyint(Value));
}

}  // namespace

uint32_t VolumeWord(int32_t Position) {
  // Position 3 gives 19660.5, a tie that rounds to the even 19660.
  const auto channel = static_cast<uint32_t>(RoundHalfEven(Position * kStep)) & 0xFFFFu;
  return channel | (channel << 16);
}

int32_t VolumePosition(uint32_t Word) {
  // Two 16-bit halves sum to at most 131070, so the addition cannot overflow.
  const uint32_t average = ((Word & 0xFFFFu) + (Word >> 16)) / 2;
  return static_cast<int32_t>(RoundHalfEven(average / kStep));
}
