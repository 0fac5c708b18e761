#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "plugins/vis_velora/fft_bars.h"
#include "plugins/vis_velora/samples.h"

namespace {

using vis_velora::BinLevels;
using vis_velora::kBinCount;
using vis_velora::kFftSize;
using vis_velora::kFloorDb;
using vis_velora::kSampleCount;

using Bytes = std::array<unsigned char, kSampleCount>;

// A sine of Amplitude (of 128) centred on FFT bin Bin, as the player writes it: the high byte
// of each sample, read as unsigned.
Bytes Sine(int Bin, double Amplitude) {
  Bytes bytes{};
  for (int n = 0; n < kSampleCount; ++n) {
    const long value = std::lround(Amplitude * std::sin(2 * std::numbers::pi * Bin * n / kFftSize));
    bytes[n] = static_cast<unsigned char>(static_cast<signed char>(value));
  }
  return bytes;
}

TEST(VisVeloraSamples, BytesAreTheHighByteOfASignedSample) {
  const std::array<std::pair<unsigned char, int>, 6> cases = {
      {{0, 0}, {1, 1}, {127, 127}, {128, -128}, {129, -127}, {255, -1}}};
  for (const auto& [byte, value] : cases) {
    EXPECT_EQ(vis_velora::SampleOf(byte), value) << "byte " << int{byte};
  }
}

// Silence lies on the middle row and -128 on the last; louder positive values lie higher; no
// byte leaves the area, also in areas of one or two rows.
TEST(VisVeloraSamples, ScopeRowsKeepSilenceInTheMiddleAndStayInside) {
  for (const int height : {1, 2, 3, 7, 300}) {
    const int top = 40;
    int previous = top + height;  // the row of the value below the least
    for (int value = -128; value <= 127; ++value) {
      const int row = vis_velora::ScopeRow(static_cast<unsigned char>(value), top, height);
      ASSERT_GE(row, top) << "value " << value << " height " << height;
      ASSERT_LT(row, top + height) << "value " << value << " height " << height;
      ASSERT_LE(row, previous) << "value " << value << " height " << height;
      previous = row;
    }
  }
  EXPECT_EQ(vis_velora::ScopeRow(0, 10, 300), 10 + 149);
  EXPECT_EQ(vis_velora::ScopeRow(128, 10, 300), 10 + 299);
  EXPECT_LE(vis_velora::ScopeRow(127, 10, 300), 10 + 2);
  EXPECT_EQ(vis_velora::ScopeRow(255, 10, 300), 10 + 150);
}

TEST(VisVeloraSpectrum, SilenceReadsTheFloorInEveryBin) {
  vis_velora::SpectrumAnalyser analyser;
  BinLevels levels{};
  levels.fill(0);
  const Bytes silence{};
  analyser.Analyse(silence.data(), levels);
  for (int k = 0; k < kBinCount; ++k)
    EXPECT_EQ(levels[k], kFloorDb) << "bin " << k;
}

// A sine centred on a bin peaks there at its own level, and bins away from the window's main
// lobe lie at least 40 dB below it (the 8-bit bytes' own noise sits lower still).
TEST(VisVeloraSpectrum, SinePeaksAtItsBinAndIsFarDownElsewhere) {
  vis_velora::SpectrumAnalyser analyser;
  for (const int bin : {8, 40, 101, 200, 250}) {
    SCOPED_TRACE(bin);
    BinLevels levels{};
    const Bytes sine = Sine(bin, 100);
    analyser.Analyse(sine.data(), levels);
    const auto loudest = std::max_element(levels.begin(), levels.end());
    EXPECT_EQ(loudest - levels.begin(), bin);
    EXPECT_NEAR(levels[bin], 20 * std::log10(100.0 / 128), 0.5);
    for (int k = 0; k < kBinCount; ++k) {
      if (std::abs(k - bin) >= 12) {
        EXPECT_LT(levels[k], levels[bin] - 40) << "bin " << k;
      }
    }
  }
}

// A band of a tone rises at once and then falls frame by frame, never all at once; its peak cap
// stays up a while above it; after silence long enough every bar and cap is down.
TEST(VisVeloraSpectrum, BarsRiseAtOnceAndFallSmoothly) {
  vis_velora::SpectrumAnalyser analyser;
  vis_velora::SpectrumBars bars;
  BinLevels tone{}, silence{};
  const Bytes sine = Sine(101, 100);
  const Bytes quiet{};
  analyser.Analyse(sine.data(), tone);
  analyser.Analyse(quiet.data(), silence);

  bars.Update(tone, tone);
  const auto& first = bars.Bars();
  const auto loudest = std::max_element(
      first.begin(), first.end(), [](const auto& a, const auto& b) { return a.Level < b.Level; });
  const auto band = loudest - first.begin();
  EXPECT_GT(loudest->Level, 0.9f);
  EXPECT_LT(first[0].Level, 0.1f) << "the lowest band, far from the tone";
  EXPECT_LT(first[vis_velora::kBandCount - 1].Level, 0.1f) << "the highest band";

  float level = loudest->Level;
  bool capAboveBar = false;
  int frames = 0;
  for (; frames < 400 && (bars.Bars()[band].Level > 0 || bars.Bars()[band].Peak > 0); ++frames) {
    bars.Update(silence, silence);
    const auto& bar = bars.Bars()[band];
    EXPECT_LE(bar.Level, level);
    EXPECT_GT(bar.Level, level - 0.1f) << "frame " << frames << ": a fall, not a drop";
    EXPECT_GE(bar.Peak, bar.Level);
    capAboveBar |= bar.Peak > bar.Level + 0.2f;
    level = bar.Level;
  }
  EXPECT_TRUE(capAboveBar);
  EXPECT_LT(frames, 400) << "the bar and its cap reach the floor";
}

}  // namespace
