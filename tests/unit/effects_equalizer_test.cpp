// The equalizer against a reference written straight from the filter's definition, one sample
// and one band at a time, and the properties that follow from it: silence at gain 0, nothing
// done on short lengths, blocks that join seamlessly, saturation, single bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "audio/equalizer.h"
#include "audio/equalizer_kernels.h"
#include "tests/support/eq_gains.h"

namespace {

using Samples = std::vector<int16_t>;

// Band 1 (31 Hz) to band 10 (16000 Hz).
constexpr double kAlpha[10] = {0.000787462865, 0.00157244917, 0.00316016172, 0.00628062774,
                               0.0124054279,   0.0242101804,  0.0461841095,  0.0845577687,
                               0.1199464,      0.159603};
constexpr double kBeta[10] = {0.498425074, 0.496855102, 0.493679677, 0.487438745, 0.475189144,
                              0.451579639, 0.407631781, 0.330884463, 0.2601072,   0.1800994};
// Negative for band 10 because its centre, 16000 Hz, lies above a quarter of the sample rate
// (11025 Hz), where the cosine of the centre's angle per sample changes sign.
constexpr double kGamma[10] = {0.998415336, 0.996816209, 0.993522095, 0.986812425, 0.972715729,
                               0.941937749, 0.871031797, 0.699565951, 0.3176087,   -0.4435172};
constexpr double kCentres[10] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
// Gain by trackbar position 0 (top) to 10 (bottom).
constexpr double kGainAtPosition[11] = {5, 3.375, 2.5, 2.25, 1.5, 1, 0.5, 0.25, 0.125, 0.0625, 0};

// The filter bank as defined, sample by sample. Counts the band outputs beyond the 16-bit
// range and keeps each channel sum before saturation.
struct ReferenceEqualizer {
  // Slot of the current frame in the three-slot histories x and y. With index 0, slot 2 holds the
  // previous frame and slot 1 the one before it; slot 1 is then overwritten by the next frame.
  int index = 0;
  int16_t x[2][3] = {};
  double y[2][10][3] = {};
  int beyond16Bits = 0;
  std::vector<int64_t> sums;

  // Filters the block in place. The histories and sums carry over from call to call, so sums[n]
  // belongs to sample n of a block only when that block is the first one run.
  void Run(Samples& block, const TEqGains& gains) {
    for (size_t f = 0; f + 1 < block.size(); f += 2) {
      const int i = index, j = (i + 2) % 3, k = (i + 1) % 3;
      x[0][i] = block[f];
      x[1][i] = block[f + 1];
      for (int ch = 0; ch < 2; ++ch) {
        int64_t acc = 0;
        for (int b = 0; b < 10; ++b) {
          // Computed in int: between full-scale samples the difference reaches 65535, which 16
          // bits could not hold.
          const int d = x[ch][i] - x[ch][k];
          // The grouping fixes the order in which the double operations round. An algebraically
          // equal rearrangement could differ in the last bit and break the bit-for-bit comparison.
          double v = ((kAlpha[b] * d) + kGamma[b] * y[ch][b][j]) - kBeta[b] * y[ch][b][k];
          v = 2.0 * v;
          if (v < -32768 || v > 32767) ++beyond16Bits;
          // Stored before gain, rounding and saturation, so a gain change between blocks alters
          // what is heard but not the state of the filter.
          y[ch][b][i] = v;
          // Each band is rounded by itself before the sum: two bands at 0.4 add up to 0, not to 1.
          // The single-band test relies on this.
          acc += std::llrint(gains[b] * v);
        }
        sums.push_back(acc);
        block[f + ch] = static_cast<int16_t>(std::clamp<int64_t>(acc, -32768, 32767));
      }
      index = (i + 1) % 3;
    }
  }
};

int32_t Bytes(const Samples& block) {
  return static_cast<int32_t>(block.size() * 2);
}

// Takes the block by value, so the caller's input survives for further runs. The filter history
// still moves on, which is why some tests call this for warm-up and drop the result.
Samples Equalized(Samples block, const TEqGains& gains) {
  Equalize(block.data(), Bytes(block), gains);
  return block;
}

// Both channels carry a sine; the right one a quarter period later.
Samples Sine(double frequency, double amplitude, int frames) {
  Samples block;
  for (int n = 0; n < frames; ++n) {
    const double phase = 2 * std::numbers::pi * frequency * n / 44100;
    block.push_back(static_cast<int16_t>(std::lrint(amplitude * std::sin(phase))));
    block.push_back(static_cast<int16_t>(std::lrint(amplitude * std::cos(phase))));
  }
  return block;
}

// The channels are in opposite phase, and each edge jumps by 65535, the largest step two 16-bit
// samples can make.
Samples Square(double frequency, int frames) {
  Samples block;
  for (int n = 0; n < frames; ++n) {
    const bool high = std::fmod(frequency * n / 44100, 1.0) < 0.5;
    block.push_back(high ? 32767 : -32768);
    block.push_back(high ? -32768 : 32767);
  }
  return block;
}

Samples Noise(std::mt19937& random, int frames, int16_t peak) {
  std::uniform_int_distribution<int> sample(-peak - 1, peak);
  Samples block(2 * frames);
  for (int16_t& s : block)
    s = static_cast<int16_t>(sample(random));
  return block;
}

Samples Joined(Samples a, const Samples& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EqualizerTest : public testing::Test {
 protected:
  // The filter history outlives a single test, so it is cleared here; a fresh ReferenceEqualizer,
  // whose histories start at zero, then begins in the same state.
  void SetUp() override {
    InitEqualizer();
    ResetEqualizerHistory();
  }
};

// Equalize, and each build of the frame loop on its own.
struct Kernel {
  const char* name;
  // Takes a count of sample frames, where Equalize takes a length in bytes.
  void (*run)(int16_t* block, int32_t frames, const TEqGains& gains);
  bool available;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const Kernel& kernel, std::ostream* out) {
  *out << kernel.name;
}

class EqualizerKernelTest : public EqualizerTest, public testing::WithParamInterface<Kernel> {};

// One history runs through all the blocks while the gains are drawn anew for each, so this also
// covers the carry-over between blocks and gain changes in mid-stream.
TEST_P(EqualizerKernelTest, MatchesTheReferenceBitForBit) {
  // The skip returns from the test body before the kernel is called; AVX2 instructions would fault
  // on a processor without them.
  if (!GetParam().available) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 random(20240501);
  const Samples silence(2 * 9408, 0);
  // Braced initializers are evaluated left to right, so the seed gives each noise block the same
  // content on every run. The silent blocks follow loud ones to compare the decaying tails as
  // well.
  const std::vector<Samples> blocks = {Noise(random, 9408, 32767),
                                       Square(1000, 9408),
                                       Noise(random, 9408, 2000),
                                       Square(250, 9408),
                                       Sine(4000, 32767, 9408),
                                       silence,
                                       silence,
                                       Noise(random, 9408, 32767)};
  std::uniform_int_distribution<int> position(0, 10);
  ReferenceEqualizer reference;
  for (const Samples& input : blocks) {
    TEqGains gains;
    for (double& gain : gains)
      gain = kGainAtPosition[position(random)];
    Samples expected = input;
    reference.Run(expected, gains);
    Samples output = input;
    GetParam().run(output.data(), static_cast<int32_t>(output.size() / 2), gains);
    ASSERT_EQ(output, expected);
  }
  // The input reached the corners: band outputs left the 16-bit range (kept, never wrapped)
  // and channel sums saturated.
  EXPECT_GT(reference.beyond16Bits, 0);
  EXPECT_TRUE(std::any_of(reference.sums.begin(), reference.sums.end(),
                          [](int64_t sum) { return sum > 32767 || sum < -32768; }));
}

void EqualizeFrames(int16_t* block, int32_t frames, const TEqGains& gains) {
  Equalize(block, 4 * frames, gains);
}

INSTANTIATE_TEST_SUITE_P(Builds, EqualizerKernelTest,
                         testing::Values(Kernel{"Equalize", EqualizeFrames, true},
                                         Kernel{"Baseline", EqualizeBaseline, true},
                                         Kernel{"Avx2", EqualizeAvx2, HasAvx2()}),
                         [](const testing::TestParamInfo<Kernel>& kernel) {
                           // Becomes the last part of the test's name, so it has to be unique and
                           // made of letters, digits or underscores.
                           return kernel.param.name;
                         });

TEST_F(EqualizerTest, AllGainsZeroGiveSilence) {
  std::mt19937 random(7);
  // Fills the history with loud noise first, so that the silence below comes from the gains and
  // not from filters at rest.
  Equalized(Noise(random, 9408, 32767), AllGains(1));
  EXPECT_EQ(Equalized(Noise(random, 9408, 32767), AllGains(0)), Samples(2 * 9408, 0));
}

TEST_F(EqualizerTest, LengthsBelowOneFrameChangeNothing) {
  std::mt19937 random(11);
  const Samples warmUp = Noise(random, 500, 20000);
  const Samples probe = Noise(random, 500, 20000);
  Equalized(warmUp, AllGains(1));
  // The reference result for a probe that directly follows the warm-up. Each length below repeats
  // that sequence with the short call in between, so a history moved by that call would show in
  // the probe.
  const Samples expected = Equalized(probe, AllGains(1));
  for (int32_t length : {0, 1, 2, 3, -4}) {
    SCOPED_TRACE(length);
    ResetEqualizerHistory();
    Equalized(warmUp, AllGains(1));
    Samples shortBlock = {1234, -4321};
    Equalize(shortBlock.data(), length, AllGains(1));
    EXPECT_EQ(shortBlock, (Samples{1234, -4321}));
    EXPECT_EQ(Equalized(probe, AllGains(1)), expected);
  }
}

TEST_F(EqualizerTest, TwoBlocksInSuccessionEqualOneBlockOfTwiceTheLength) {
  std::mt19937 random(3);
  const Samples whole = Noise(random, 2 * 9408, 30000);
  const Samples expected = Equalized(whole, AllGains(1.5));
  // Splits after 1 and 2 frames put the join where the filter still looks back past the start of
  // the stream; 18815 leaves a second block of one frame.
  for (size_t firstFrames : {1, 2, 9408, 18815}) {
    SCOPED_TRACE(firstFrames);
    ResetEqualizerHistory();
    const Samples first(whole.begin(), whole.begin() + 2 * firstFrames);
    const Samples second(whole.begin() + 2 * firstFrames, whole.end());
    // Kept as a statement of its own: the order in which function arguments are evaluated is
    // unspecified, and the second block must be filtered after the first.
    const Samples firstOut = Equalized(first, AllGains(1.5));
    EXPECT_EQ(Joined(firstOut, Equalized(second, AllGains(1.5))), expected);
  }
}

TEST_F(EqualizerTest, FullScaleSaturatesAndNeverWraps) {
  const Samples input = Square(500, 9408);
  Samples expected = input;
  ReferenceEqualizer reference;
  reference.Run(expected, AllGains(5));
  const Samples output = Equalized(input, AllGains(5));
  int high = 0, low = 0;
  for (size_t n = 0; n < output.size(); ++n) {
    const int64_t sum = reference.sums[n];
    if (sum > 32767) {
      ++high;
      EXPECT_EQ(output[n], 32767) << n;
    }
    if (sum < -32768) {
      ++low;
      EXPECT_EQ(output[n], -32768) << n;
    }
  }
  // Without these two counts the test would pass even if no sum had left the 16-bit range.
  EXPECT_GT(high, 0);
  EXPECT_GT(low, 0);
}

// With gain 1 on one band only, the output is that band's output rounded (it fits 16 bits), so
// the single bands add up to the whole, and gain 5 gives five times the unrounded output: at
// most 3 from five times the rounded one, saturated.
TEST_F(EqualizerTest, SingleBandsAddUpToTheWholeAndScaleByTheirGain) {
  const Samples input = Joined(Sine(125, 12000, 4000), Sine(6000, 9000, 4000));
  std::vector<int64_t> sumOfBands(input.size(), 0);
  for (int band = 0; band < 10; ++band) {
    SCOPED_TRACE(band);
    // Each run must start from a cleared history, or the tail of the previous one would add to its
    // output and the bands would no longer add up.
    ResetEqualizerHistory();
    const Samples single = Equalized(input, OnlyBand(band, 1));
    ResetEqualizerHistory();
    const Samples five = Equalized(input, OnlyBand(band, 5));
    for (size_t n = 0; n < input.size(); ++n) {
      // Rounding at gain 1 is off by at most 0.5, which times five makes 2.5, and the gain 5
      // output rounds by up to 0.5 more. An unrounded 100.4 gives 5 * 100 = 500 against 502.
      // Saturating both sides cannot widen the gap.
      ASSERT_LE(std::abs(five[n] - std::clamp(5 * single[n], -32768, 32767)), 3) << n;
      sumOfBands[n] += single[n];
    }
  }
  ResetEqualizerHistory();
  const Samples all = Equalized(input, AllGains(1));
  for (size_t n = 0; n < input.size(); ++n)
    ASSERT_EQ(all[n], std::clamp<int64_t>(sumOfBands[n], -32768, 32767)) << n;
}

TEST_F(EqualizerTest, OneBandAtGainFiveSaturatesAtItsCentre) {
  for (int band = 0; band < 10; ++band) {
    SCOPED_TRACE(band);
    ResetEqualizerHistory();
    // A gain of 5 takes the amplitude of 12000 to about 60000 at the centre, well past 32767.
    const Samples output = Equalized(Sine(kCentres[band], 12000, 44100), OnlyBand(band, 5));
    // The offset counts samples, not frames: 44100 samples are 22050 frames, so the first half
    // second, in which the filter builds up, is left out.
    const auto [low, high] = std::minmax_element(output.begin() + 44100, output.end());
    EXPECT_EQ(*high, 32767);
    EXPECT_EQ(*low, -32768);
  }
}

TEST_F(EqualizerTest, BandGainsReadTheGainTableFromTheTopOfTheScale) {
  // Between them the rows use both ends of the scale, position 0 for gain 5 and position 10 for
  // gain 0, and differ from band to band, so a mixed-up band order would show.
  const std::array<std::array<int32_t, kEqBands>, 3> cases = {{
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
      {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
      {5, 5, 5, 5, 5, 5, 5, 5, 0, 10},
  }};
  for (const auto& positions : cases) {
    const TEqGains gains = BandGains(positions);
    for (int band = 0; band < kEqBands; ++band)
      EXPECT_EQ(gains[band], kGainAtPosition[positions[band]]) << band;
  }
}

TEST_F(EqualizerTest, InitEqualizerFillsTheTablesAndKeepsTheHistory) {
  std::mt19937 random(5);
  const Samples warmUp = Noise(random, 300, 20000);
  const Samples probe = Noise(random, 300, 20000);
  Equalized(warmUp, AllGains(1));
  const Samples expected = Equalized(probe, AllGains(1));
  ResetEqualizerHistory();
  Equalized(warmUp, AllGains(1));
  // Wiped after the warm-up, so the probe can match only if InitEqualizer restores the
  // coefficients and leaves the history as the warm-up left it.
  std::fill_n(EqAlpha, kEqBands, 0.0);
  std::fill_n(EqGainTable, 11, 0.0);
  InitEqualizer();
  EXPECT_EQ(EqGainTable[5], 1.0);
  EXPECT_EQ(Equalized(probe, AllGains(1)), expected);
}

}  // namespace
