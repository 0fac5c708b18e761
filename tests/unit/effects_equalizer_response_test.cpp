// The equalizer's frequency response: the ideal one of its ten filters, evaluated from their
// transfer functions in floating point, and the one the filter bank really gives, which must
// follow it down to the narrow 31 Hz band and fall silent after the signal stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "audio/equalizer.h"
#include "tests/support/eq_gains.h"

namespace {

constexpr double kCentres[kEqBands] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// H(z) = 2 alpha (1 - z^-2) / (1 - 2 gamma z^-1 + 2 beta z^-2) at 44100 Hz.
std::complex<double> BandResponse(int band, double frequency) {
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * frequency / 44100);
  const std::complex<double> z2 = z1 * z1;
  return 2 * EqAlpha[band] * (1.0 - z2) / (1.0 - 2 * EqGamma[band] * z1 + 2 * EqBeta[band] * z2);
}

double BankResponse(double frequency) {
  std::complex<double> sum = 0;
  for (int band = 0; band < kEqBands; ++band)
    sum += BandResponse(band, frequency);
  return std::abs(sum);
}

class EqualizerResponseTest : public testing::Test {
 protected:
  void SetUp() override {
    InitEqualizer();
    ResetEqualizerHistory();
  }
};

TEST_F(EqualizerResponseTest, EachIdealBandPassesItsCentreAtUnityGain) {
  for (int band = 0; band < kEqBands; ++band) {
    const double expected = band == 9 ? 0.998 : 1.0;
    EXPECT_NEAR(std::abs(BandResponse(band, kCentres[band])), expected, 0.001) << band;
  }
}

// With every gain at 1, the bands together lift each centre to 1.44 to 1.46 times for bands 1
// to 7, and to about 1.41, 1.38 and 1.14 times for bands 8 to 10.
struct Range {
  double low, high;
};
constexpr Range kLiftAtCentre[kEqBands] = {
    {1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465},
    {1.435, 1.465}, {1.435, 1.465}, {1.40, 1.42},   {1.37, 1.39},   {1.13, 1.15}};

TEST_F(EqualizerResponseTest, IdealBandsTogetherLiftEachCentre) {
  for (int band = 0; band < kEqBands; ++band) {
    const double gain = BankResponse(kCentres[band]);
    EXPECT_GE(gain, kLiftAtCentre[band].low) << band;
    EXPECT_LE(gain, kLiftAtCentre[band].high) << band;
  }
}

// A sine at Frequency in both channels from phase 0, Seconds long.
std::vector<int16_t> Sine(double frequency, double amplitude, double seconds) {
  std::vector<int16_t> block;
  for (int n = 0; n < static_cast<int>(seconds * 44100); ++n) {
    const double phase = 2 * std::numbers::pi * frequency * n / 44100;
    const auto sample = static_cast<int16_t>(std::lrint(amplitude * std::sin(phase)));
    block.insert(block.end(), {sample, sample});
  }
  return block;
}

void Equalized(std::vector<int16_t>& block, const TEqGains& gains) {
  Equalize(block.data(), static_cast<int32_t>(block.size() * 2), gains);
}

// The largest magnitude among the samples from the second From on.
int PeakFrom(const std::vector<int16_t>& block, double from) {
  int peak = 0;
  for (size_t n = 2 * static_cast<size_t>(from * 44100); n < block.size(); ++n)
    peak = std::max(peak, std::abs(block[n]));
  return peak;
}

// The peak of the last second of two seconds of a sine at Frequency, relative to its
// amplitude: the filters have long settled by then.
double MeasuredGain(double frequency, double amplitude, const TEqGains& gains) {
  std::vector<int16_t> block = Sine(frequency, amplitude, 2);
  Equalized(block, gains);
  return PeakFrom(block, 1) / amplitude;
}

// The filter bank itself lifts each centre as the ideal bands do, the narrow low bands
// included, at a moderate level.
TEST_F(EqualizerResponseTest, FilterBankLiftsEachCentreAsTheIdealBandsDo) {
  for (int band = 0; band < kEqBands; ++band) {
    SCOPED_TRACE(band);
    ResetEqualizerHistory();
    const double gain = MeasuredGain(kCentres[band], 8000, AllGains(1));
    EXPECT_GE(gain, kLiftAtCentre[band].low);
    EXPECT_LE(gain, kLiftAtCentre[band].high);
    EXPECT_NEAR(gain, BankResponse(kCentres[band]), 0.002);
  }
}

// One band at gain 5, the others at 0: that band alone is heard, five times its own response,
// at its centre and at the centre of a band far from it.
TEST_F(EqualizerResponseTest, OneBandAtGainFiveIsHeardAloneFiveTimesOver) {
  for (int band = 0; band < kEqBands; ++band) {
    for (const int at : {band, (band + 5) % kEqBands}) {
      SCOPED_TRACE(testing::Message() << "band " << band << ", sine at " << kCentres[at]);
      ResetEqualizerHistory();
      const double gain = MeasuredGain(kCentres[at], 5000, OnlyBand(band, 5));
      EXPECT_NEAR(gain, 5 * std::abs(BandResponse(band, kCentres[at])), 0.005);
    }
  }
}

// After a loud 10-sample step each band, alone at gain 5, falls to silence and stays there:
// the low bands' history must not keep ringing.
TEST_F(EqualizerResponseTest, SilenceAfterATransientDecaysToZero) {
  for (int band = 0; band < kEqBands; ++band) {
    SCOPED_TRACE(band);
    ResetEqualizerHistory();
    std::vector<int16_t> block(2 * 4 * 44100, 0);
    std::fill_n(block.begin(), 2 * 10, int16_t{30000});
    Equalized(block, OnlyBand(band, 5));
    EXPECT_GT(PeakFrom(block, 0), 0);
    EXPECT_EQ(PeakFrom(block, 1), 0);
  }
}

}  // namespace
