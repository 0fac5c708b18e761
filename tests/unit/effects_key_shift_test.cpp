// Key shift on blocks whose samples name their own sample frame, so that the source frame of
// every output frame can be read off the output. The expected source frames come from a model
// that steps the position in long double and rounds it to the six-byte Real's 40-bit
// significand after each step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/audio_block.h"
#include "audio/key_shift.h"

namespace {

using Samples = std::vector<int16_t>;

// Room for every block these tests shift, the longest input (at position 10) included.
constexpr size_t kBufferSamples = 65536;

// Left sample = frame index, right sample = its complement.
Samples FrameNumbered(int32_t frames) {
  Samples block(kBufferSamples, 0);
  for (int32_t f = 0; f < frames; ++f) {
    block[2 * f] = static_cast<int16_t>(f);
    block[2 * f + 1] = static_cast<int16_t>(~f);
  }
  return block;
}

// The source frame of each output frame; -1 where the two channels disagree.
std::vector<int32_t> SourceFrames(const Samples& block, int32_t length) {
  std::vector<int32_t> frames;
  for (int32_t o = 0; o < length / 4; ++o) {
    const int16_t left = block[2 * o];
    frames.push_back(block[2 * o + 1] == static_cast<int16_t>(~left) ? left : -1);
  }
  return frames;
}

// Rounds to a 40-bit significand, halves to even.
long double Real48(long double value) {
  if (value == 0) return 0;
  int exponent;
  std::frexp(value, &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(value, 40 - exponent)), exponent - 40);
}

std::vector<int32_t> ModelSourceFrames(int32_t position, int32_t outputFrames) {
  const int32_t shift = -position;
  // The 64-bit quotient cannot sit on a 40-bit half: 20 / (shift + 20) has no long runs of
  // zeros in its binary expansion.
  const long double step = Real48(20.0L / (shift + 20));
  long double q = 0;
  std::vector<int32_t> frames;
  for (int32_t o = 0; o < outputFrames; ++o) {
    frames.push_back(static_cast<int32_t>(std::nearbyint(q)));
    q = Real48(q + step);  // exact in long double: both have 40-bit significands
  }
  return frames;
}

struct Shifted {
  Samples block;
  int32_t length;
};

Shifted ShiftBlock(int32_t position, int32_t length) {
  Shifted result{FrameNumbered(length / 4), length};
  KeyShift(result.block.data(), result.length, position);
  return result;
}

TEST(KeyShiftTest, FullBlockTakesTheLengthForItsPosition) {
  struct Case {
    int32_t position, length, frames;
  };
  const Case cases[] = {{-5, 47040, 11760}, {-4, 45156, 11289}, {-3, 43276, 10819},
                        {-2, 41392, 10348}, {-1, 39512, 9878},  {0, 37632, 9408},
                        {1, 35748, 8937},   {2, 33868, 8467},   {3, 31984, 7996},
                        {4, 30104, 7526},   {5, 28224, 7056}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Shifted out = ShiftBlock(c.position, kAudioBlockBytes);
    EXPECT_EQ(out.length, c.length);
    const std::vector<int32_t> frames = SourceFrames(out.block, out.length);
    ASSERT_EQ(static_cast<int32_t>(frames.size()), c.frames);
    EXPECT_EQ(frames, ModelSourceFrames(c.position, c.frames));
    EXPECT_LE(frames.back(), 9407);
  }
}

TEST(KeyShiftTest, EveryPositionUpToTenFollowsTheModel) {
  for (int32_t position = -10; position <= 10; ++position) {
    SCOPED_TRACE(position);
    // Below -5 a full block would outgrow the buffer: the longest block that fits stands in.
    const int32_t length =
        std::min(kAudioBlockBytes, kBlockBufferBytes * 20 / (20 - position) & ~3);
    const Shifted out = ShiftBlock(position, length);
    ASSERT_EQ(out.length == length, position == 0);
    const std::vector<int32_t> frames = SourceFrames(out.block, out.length);
    EXPECT_EQ(frames, ModelSourceFrames(position, out.length / 4));
    EXPECT_LE(frames.back(), length / 4 - 1);
  }
}

// The last block of a range holds 1 to 15 frames: it is resampled by the same rule at its own
// length and never reads past its last sample frame.
TEST(KeyShiftTest, ShortBlocksFollowTheRuleAtTheirOwnLength) {
  for (int32_t frames = 1; frames <= 16; ++frames) {
    const int32_t length = frames * 2352;
    for (int32_t position = -5; position <= 5; ++position) {
      SCOPED_TRACE(testing::Message() << frames << " frames at " << position);
      const int32_t expected =
          static_cast<int32_t>(std::nearbyint(((20 - position) * 0.05) * length)) & ~3;
      const Shifted out = ShiftBlock(position, length);
      ASSERT_EQ(out.length, expected);
      const std::vector<int32_t> sources = SourceFrames(out.block, out.length);
      EXPECT_EQ(sources, ModelSourceFrames(position, out.length / 4));
      EXPECT_LE(sources.back(), length / 4 - 1);
    }
  }
  EXPECT_EQ(ShiftBlock(-5, 2352).length, 2940);
  EXPECT_EQ(ShiftBlock(-4, 2352).length, 2820);  // 2822.4 rounded, then cut to 4 bytes
  EXPECT_EQ(ShiftBlock(5, 4 * 2352).length, 7056);
}

TEST(KeyShiftTest, PositionZeroLeavesTheBlockAsItWas) {
  const Shifted out = ShiftBlock(0, kAudioBlockBytes);
  EXPECT_EQ(out.length, kAudioBlockBytes);
  EXPECT_EQ(out.block, FrameNumbered(9408));
}

TEST(KeyShiftTest, NearestSourceFramesTakeHalvesToEven) {
  struct Case {
    int32_t position;
    std::vector<int32_t> first;
  };
  const Case cases[] = {
      {4, {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}},  // Q = 2.5 and 7.5 go to 2 and 8
      {-5, {0, 1, 2, 2, 3, 4, 5, 6, 6, 7}},
      {5, {0, 1, 3, 4, 5, 7, 8, 9, 11, 12}},  // 1.33, 2.67, 4, 5.33, ...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Shifted out = ShiftBlock(c.position, kAudioBlockBytes);
    const std::vector<int32_t> frames = SourceFrames(out.block, out.length);
    EXPECT_EQ(std::vector<int32_t>(frames.begin(), frames.begin() + 10), c.first);
  }
}

// At position -4 the step is 5/6, and the exact position falls on a half at output frames 3,
// 9, 15, ...: which neighbour is taken depends on the 40-bit rounding of each step.
TEST(KeyShiftTest, HalfPositionsAtMinusFourFollowTheSixByteReal) {
  const Shifted out = ShiftBlock(-4, kAudioBlockBytes);
  const std::vector<int32_t> frames = SourceFrames(out.block, out.length);
  const std::vector<int32_t> model = ModelSourceFrames(-4, out.length / 4);
  const int32_t halves[] = {3, 9, 15, 21, 27, 33, 39, 45, 603, 6003, 11283};
  for (int32_t o : halves)
    EXPECT_EQ(frames[o], model[o]) << o;
  // In the format the positions come out as 2.5 exactly, 7.5 + 7e-12, 12.5 - 1.5e-11,
  // 17.5 - 2.9e-11, 22.5 + 2.9e-11, 27.5 + 8.7e-11, 32.5 + 1.2e-10 and 37.5 exactly.
  const std::vector<int32_t> firstHalves = {frames[3],  frames[9],  frames[15], frames[21],
                                            frames[27], frames[33], frames[39], frames[45]};
  EXPECT_EQ(firstHalves, (std::vector<int32_t>{2, 8, 12, 17, 23, 28, 33, 38}));
}

TEST(KeyShiftTest, LengthIsCutToWholeSampleFrames) {
  struct Case {
    int32_t position, length, newLength;
  };
  const Case cases[] = {{0, 37630, 37628}, {0, 3, 0},  {-5, 37630, 47036},
                        {5, 37631, 28220}, {-5, 6, 8}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.length);
    const Shifted out = ShiftBlock(c.position, c.length);
    EXPECT_EQ(out.length, c.newLength);
  }
  const Shifted cut = ShiftBlock(0, 37630);
  EXPECT_TRUE(
      std::equal(cut.block.begin(), cut.block.begin() + 2 * 9407, FrameNumbered(9407).begin()));
}

TEST(KeyShiftTest, ABlockThatWouldOutgrowTheBufferIsLeftAsItIs) {
  struct Case {
    int32_t position, length, newLength;
  };
  // 47040 bytes is the most the block buffer holds; a full block grows past it below -5.
  const Case cases[] = {{-6, kAudioBlockBytes, kAudioBlockBytes},
                        {-10, kAudioBlockBytes, kAudioBlockBytes},
                        {-10, 31360, 47040},
                        {-10, 31364, 31364},
                        {10, 94080, 47040},
                        {10, 94088, 94088}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.length);
    const Shifted out = ShiftBlock(c.position, c.length);
    EXPECT_EQ(out.length, c.newLength);
    if (c.newLength == c.length) {
      EXPECT_EQ(out.block, FrameNumbered(c.length / 4));
    }
  }
}

TEST(KeyShiftTest, PositionsBeyondTenChangeNothing) {
  for (int32_t position : {11, -11, 100, -2147483647}) {
    SCOPED_TRACE(position);
    const Shifted out = ShiftBlock(position, kAudioBlockBytes);
    EXPECT_EQ(out.length, kAudioBlockBytes);
    EXPECT_EQ(out.block, FrameNumbered(9408));
  }
}

}  // namespace
