// The equalizer's frequency response, twice: the ideal one of its ten filters, evaluated from
// their transfer functions in floating point, and the one the filter bank really gives, whose
// 16-bit history makes the low bands respond quite differently at moderate levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "audio/equalizer.h"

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

TEST_F(EqualizerResponseTest, IdealBandsTogetherLiftEachCentre) {
  struct Case {
    double low, high;
  };
  const Case cases[kEqBands] = {{1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465},
                                {1.435, 1.465}, {1.435, 1.465}, {1.435, 1.465}, {1.40, 1.42},
                                {1.37, 1.39},   {1.13, 1.15}};
  for (int band = 0; band < kEqBands; ++band) {
    const double gain = BankResponse(kCentres[band]);
    EXPECT_GE(gain, cases[band].low) << band;
    EXPECT_LE(gain, cases[band].high) << band;
  }
}

// The peak of the last second of three seconds of a sine at a band's centre, in both channels
// from phase 0, all gains 1, relative to the sine's amplitude.
double MeasuredGain(double frequency, double amplitude) {
  constexpr int kFrames = 3 * 44100;
  std::vector<int16_t> block;
  for (int n = 0; n < kFrames; ++n) {
    const double phase = 2 * std::numbers::pi * frequency * n / 44100;
    const auto sample = static_cast<int16_t>(std::lrint(amplitude * std::sin(phase)));
    block.insert(block.end(), {sample, sample});
  }
  TEqGains gains;
  gains.fill(1);
  Equalize(block.data(), static_cast<int32_t>(block.size() * 2), gains);
  int peak = 0;
  for (size_t n = 2 * 2 * 44100; n < block.size(); ++n)
    peak = std::max(peak, std::abs(block[n]));
  return peak / amplitude;
}

// Rounding the band outputs to 16 bits damps the narrow low bands at moderate levels and lets
// the neighbours of a centre add differently than in the ideal filters.
TEST_F(EqualizerResponseTest, FilterBankGivesItsOwnGainsAtTheCentres) {
  struct Case {
    int band;
    double amplitude, gain;
  };
  const Case cases[] = {
      {0, 8000, 0.216},
      {1, 8000, 0.775},
      {2, 8000, 1.488},
      {3, 8000, 1.492},
      {4, 8000, 1.480},
      {5, 8000, 1.507},
      {6, 8000, 1.568},
      {7, 8000, 1.454},
      {8, 8000, 1.444},
      {9, 8000, 1.203},
      {0, 30000, 0.782},
      {1, 30000, 32767 / 30000.0},
      {5, 30000, 32767 / 30000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band << ", amplitude " << c.amplitude);
    ResetEqualizerHistory();
    EXPECT_NEAR(MeasuredGain(kCentres[c.band], c.amplitude), c.gain, 0.01);
  }
}

}  // namespace
