// The echo against a model of its own: half the input plus a quarter of its output Delay / 2
// and Delay sample frames ago, every division truncating toward zero, on a ring of 32768
// sample frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "audio/audio_block.h"
#include "audio/vocal_echo.h"

namespace {

using Samples = std::vector<int16_t>;

// Division truncating toward zero, spelled out rather than left to the language.
int64_t Truncated(int64_t value, int64_t divisor) {
  return value >= 0 ? value / divisor : -((-value) / divisor);
}

struct EchoModel {
  std::vector<int64_t> ring = std::vector<int64_t>(65536, 0);
  int64_t writePos = 0;

  int64_t Tap(int64_t back, int channel) const {
    int64_t index = (writePos - back) % 65536;
    if (index < 0) index += 65536;
    return ring[(index + channel) % 65536];
  }

  void Run(Samples& block, int64_t delay) {
    for (size_t f = 0; f + 1 < block.size(); f += 2) {
      int64_t out[2];
      for (int channel = 0; channel < 2; ++channel)
        out[channel] = Truncated(Tap(2 * delay, channel), 4) + Truncated(block[f + channel], 2) +
                       Truncated(Tap(delay, channel), 4);
      for (int channel = 0; channel < 2; ++channel) {
        block[f + channel] = static_cast<int16_t>(out[channel]);
        ring[writePos + channel] = out[channel];
      }
      writePos = (writePos + 2) % 65536;
    }
  }
};

int32_t Bytes(const Samples& block) {
  return static_cast<int32_t>(block.size() * 2);
}

Samples Noise(std::mt19937& random, size_t frames) {
  std::uniform_int_distribution<int> sample(-32768, 32767);
  Samples block(2 * frames);
  for (int16_t& s : block)
    s = static_cast<int16_t>(sample(random));
  return block;
}

class EchoTest : public testing::Test {
 protected:
  void SetUp() override { ResetEcho(); }
};

// An impulse in both channels right after a track start, at trackbar position 1.
TEST_F(EchoTest, ImpulseEchoesAtBothTapsAndEchoesItsEcho) {
  struct Case {
    int16_t impulse, at0, at1103, at2206;
  };
  const Case cases[] = {
      {1000, 500, 125, 156}, {-1001, -500, -125, -156}, {-3, -1, 0, 0}, {32767, 16383, 4095, 5118}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.impulse);
    ResetEcho();
    Samples block(2 * 9408, 0);
    block[0] = block[1] = c.impulse;
    Echo(block.data(), Bytes(block), 2206);
    for (int channel = 0; channel < 2; ++channel) {
      EXPECT_EQ(block[channel], c.at0);
      EXPECT_EQ(block[2 * 1103 + channel], c.at1103);
      EXPECT_EQ(block[2 * 2206 + channel], c.at2206);
    }
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[2 * 1102], 0);
  }
}

TEST_F(EchoTest, FollowsTheModelAcrossBlocksDelaysAndTheRingWrap) {
  struct Step {
    int32_t length, delay;
  };
  // Full, key-shifted and odd lengths; position 10, then other positions mid-stream.
  const Step steps[] = {{37632, 22060}, {47040, 22060}, {28224, 22060}, {37632, 2206},
                        {37630, 13236}, {45156, 22060}, {37632, 4412},  {47040, 22060},
                        {5, 8824},      {37632, 22060}};
  std::mt19937 random(42);
  EchoModel model;
  int64_t frames = 0;
  for (const Step& step : steps) {
    Samples input = Noise(random, kBlockBufferBytes / 4);
    Samples expected(input.begin(), input.begin() + 2 * (step.length / 4));
    model.Run(expected, step.delay);
    Echo(input.data(), step.length, step.delay);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), input.begin()));
    frames += step.length / 4;
  }
  EXPECT_GT(frames, 2 * 32768);
  EXPECT_EQ(EchoWritePos, model.writePos);
  for (size_t n = 0; n < model.ring.size(); ++n)
    ASSERT_EQ(EchoRing[n], model.ring[n]) << n;
}

TEST_F(EchoTest, DelayBelowOneLeavesBlockAndRingAlone) {
  std::mt19937 random(1);
  const Samples history = Noise(random, 32768);
  std::copy(history.begin(), history.end(), EchoRing);
  EchoWritePos = 1234;
  for (int32_t delay : {0, -2206}) {
    Samples block = Noise(random, 9408);
    const Samples input = block;
    Echo(block.data(), Bytes(block), delay);
    EXPECT_EQ(block, input);
    EXPECT_TRUE(std::equal(history.begin(), history.end(), EchoRing));
    EXPECT_EQ(EchoWritePos, 1234);
  }
}

TEST_F(EchoTest, RingPositionAdvancesByTheFramesOfEachBlock) {
  struct Case {
    int32_t length, positionAfter;
  };
  // 11760, 7056 and 9408 frames, then a wrap past the end of the ring.
  const Case cases[] = {{47040, 23520}, {28224, 37632}, {37632, 56448}, {47040, 14432},
                        {7, 14434},     {3, 14434},     {0, 14434}};
  Samples block(kBlockBufferBytes / 2, 100);
  for (const Case& c : cases) {
    Echo(block.data(), c.length, 2206);
    EXPECT_EQ(EchoWritePos, c.positionAfter) << c.length;
  }
}

TEST_F(EchoTest, ResetClearsRingAndPosition) {
  std::mt19937 random(9);
  Samples block = Noise(random, 9408);
  Echo(block.data(), Bytes(block), 22060);
  ASSERT_NE(EchoWritePos, 0);
  ResetEcho();
  EXPECT_EQ(EchoWritePos, 0);
  EXPECT_TRUE(
      std::all_of(std::begin(EchoRing), std::end(EchoRing), [](int16_t s) { return s == 0; }));
}

// The trackbar only gives even delays of up to 22060 samples; any other delay still reads
// inside the ring, at the same distances taken modulo its size.
TEST_F(EchoTest, OddAndOverlongDelaysStayInsideTheRing) {
  std::mt19937 random(8);
  for (int32_t delay :
       {1, 2, 3, 2205, 32767, 32768, 32769, 65534, 65535, 65536, 1 << 30, 2147483647}) {
    SCOPED_TRACE(delay);
    ResetEcho();
    EchoModel model;
    for (int b = 0; b < 4; ++b) {
      Samples block = Noise(random, 9408);
      Samples expected = block;
      model.Run(expected, delay);
      Echo(block.data(), Bytes(block), delay);
      ASSERT_EQ(block, expected);
    }
  }
}

}  // namespace
