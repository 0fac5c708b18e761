// Vocal cancel: both channels become right minus left, saturated to 16 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/vocal_echo.h"

namespace {

// Runs VocalCancel in place on interleaved stereo samples, left first: once over a block of value
// pairs, then once per buffer length. The first test fixes the arithmetic at the 16-bit limits,
// the second how far into the buffer a length reaches.
TEST(VocalCancelTest, BothChannelsBecomeRightMinusLeftSaturated) {
  struct Case {
    int16_t left, right, expected;
  };
  const Case cases[] = {
      {1000, 1000, 0},         {-32768, -32768, 0}, {-32768, 32767, 32767},
      {32767, -32768, -32768}, {100, -50, -150},    {-20000, 20000, 32767},
      {20000, -20000, -32768}, {0, 32767, 32767},   {-1, 0, 1},
  };
  std::vector<int16_t> block;
  for (const Case& c : cases)
    block.insert(block.end(), {c.left, c.right});
  // The length counts bytes, two per sample: nine pairs make 18 samples, so 36.
  VocalCancel(block.data(), static_cast<int32_t>(block.size() * 2));
  for (size_t n = 0; n < std::size(cases); ++n) {
    EXPECT_EQ(block[2 * n], cases[n].expected) << n;
    EXPECT_EQ(block[2 * n + 1], cases[n].expected) << n;
  }
}

TEST(VocalCancelTest, HandlesWholeSampleFramesOnly) {
  struct Case {
    int32_t length;
    int framesChanged;
  };
  // A frame takes four bytes, so 11 covers two frames and the three bytes left over change
  // nothing.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {-4, 0}, {4, 1}, {7, 1}, {11, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::vector<int16_t> block = {10, 30, 10, 30, 10, 30};
    VocalCancel(block.data(), c.length);
    for (int f = 0; f < 3; ++f) {
      const bool changed = f < c.framesChanged;
      EXPECT_EQ(block[2 * f], changed ? 20 : 10) << f;
      EXPECT_EQ(block[2 * f + 1], changed ? 20 : 30) << f;
    }
  }
}

}  // namespace
