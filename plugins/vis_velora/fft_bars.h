// The spectrum vis_velora draws, computed from the 288 sample bytes of a channel: a Hann
// window over the bytes, zero-padded to 512 points, and the level of each frequency bin in dB
// relative to a full-scale sine; then bars over log-spaced bands with a smoothed fall-off.
#pragma once

#include <array>
#include <complex>

#include "plugins/vis_velora/samples.h"

namespace vis_velora {

inline constexpr int kFftSize = 512;
// Bins 0 (DC) to kFftSize / 2 (half the rate of the bytes).
inline constexpr int kBinCount = kFftSize / 2 + 1;
// The lowest level reported: a bin at or below it reads as silence.
inline constexpr float kFloorDb = -66.0f;

using BinLevels = std::array<float, kBinCount>;

class SpectrumAnalyser {
 public:
  SpectrumAnalyser();

  // The level of every bin of one channel's kSampleCount bytes, in dB, never below kFloorDb.
  // A sine of amplitude A (of 128) centred on a bin reads 20 log10(A / 128) there.
  void Analyse(const unsigned char* Bytes, BinLevels& Levels);

 private:
  std::array<float, kSampleCount> window_;
  std::array<std::complex<float>, kFftSize / 2> twiddles_;
  std::array<std::complex<float>, kFftSize> buffer_;
  float gain_;  // scales a magnitude so that a full-scale sine reads 1
};

// The bands of the bar display and their fall-off.
inline constexpr int kBandCount = 40;
// The first bin of the bands: below it sits the leak of the bytes' DC offset (the high byte
// rounds every sample down, half a step below zero on average).
inline constexpr int kFirstBandBin = 4;

struct Bar {
  float Level = 0;  // 0 (floor) to 1 (full scale), what the bar shows
  float Peak = 0;   // the peak cap, never below Level
  int Hold = 0;     // frames the cap stays before it starts to fall
  float PeakSpeed = 0;
};

class SpectrumBars {
 public:
  SpectrumBars();

  // One frame: the left and right levels of a render. A bar rises at once to a louder band
  // and falls a little per frame; its cap waits a moment, then drops with growing speed.
  void Update(const BinLevels& Left, const BinLevels& Right);

  const std::array<Bar, kBandCount>& Bars() const { return bars_; }

 private:
  std::array<int, kBandCount + 1> edges_;  // bins [edges_[i], edges_[i + 1]) make band i
  std::array<Bar, kBandCount> bars_;
};

// A level in dB as a height from 0 (kFloorDb and below) to 1 (0 dB and above).
float HeightOf(float Db);

}  // namespace vis_velora
