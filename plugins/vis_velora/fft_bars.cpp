#include "plugins/vis_velora/fft_bars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugins/vis_velora/samples.h"

namespace vis_velora {

namespace {

static_assert(kSampleCount == 288);

constexpr float kFallPerFrame = 0.03f;
constexpr int kCapHoldFrames = 12;
constexpr float kCapGravity = 0.004f;

// log2 of kFftSize, for the bit-reversed order.
constexpr int kFftBits = 9;
static_assert(1 << kFftBits == kFftSize);

unsigned Reversed(unsigned Index) {
  unsigned out = 0;
  for (int bit = 0; bit < kFftBits; ++bit) {
    out = (out << 1) | ((Index >> bit) & 1u);
  }
  return out;
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() {
  float sum = 0;
  for (int n = 0; n < kSampleCount; ++n) {
    // The periodic Hann window of the bytes' length.
    window_[n] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(n) /
                                        static_cast<float>(kSampleCount));
    sum += window_[n];
  }
  // A sine of amplitude 1 gives a magnitude of amplitude * sum / 2 at its bin.
  gain_ = 2.0f / sum;
  for (int k = 0; k < kFftSize / 2; ++k) {
    const double angle = -2 * std::numbers::pi * k / kFftSize;
    twiddles_[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
  }
}

void SpectrumAnalyser::Analyse(const unsigned char* Bytes, BinLevels& Levels) {
  buffer_.fill({});
  for (int n = 0; n < kSampleCount; ++n) {
    buffer_[Reversed(n)] = static_cast<float>(SampleOf(Bytes[n])) / 128.0f * window_[n];
  }
  // Iterative radix-2 decimation in time over the bit-reversed input.
  for (int size = 2; size <= kFftSize; size *= 2) {
    const int half = size / 2;
    const int step = kFftSize / size;
    for (int start = 0; start < kFftSize; start += size) {
      for (int k = 0; k < half; ++k) {
        const std::complex<float> odd = buffer_[start + k + half] * twiddles_[k * step];
        buffer_[start + k + half] = buffer_[start + k] - odd;
        buffer_[start + k] += odd;
      }
    }
  }
  // Power below the floor (and an exact zero) reads as the floor, without taking log(0).
  const float floorPower = std::pow(10.0f, kFloorDb / 10);
  for (int k = 0; k < kBinCount; ++k) {
    const float power = std::norm(buffer_[k] * gain_);
    Levels[k] = power > floorPower ? 10 * std::log10(power) : kFloorDb;
  }
}

float HeightOf(float Db) {
  return std::clamp((Db - kFloorDb) / -kFloorDb, 0.0f, 1.0f);
}

SpectrumBars::SpectrumBars() {
  // Log-spaced from kFirstBandBin to the last bin; every band holds at least one bin.
  const double ratio = static_cast<double>(kBinCount) / kFirstBandBin;
  edges_[0] = kFirstBandBin;
  for (int i = 1; i <= kBandCount; ++i) {
    const int edge =
        static_cast<int>(std::lround(kFirstBandBin * std::pow(ratio, 1.0 * i / kBandCount)));
    edges_[i] = std::max(edges_[i - 1] + 1, edge);
  }
  edges_[kBandCount] = kBinCount;
}

void SpectrumBars::Update(const BinLevels& Left, const BinLevels& Right) {
  for (int i = 0; i < kBandCount; ++i) {
    float loudest = kFloorDb;
    for (int k = edges_[i]; k < edges_[i + 1]; ++k) {
      loudest = std::max({loudest, Left[k], Right[k]});
    }
    Bar& bar = bars_[i];
    bar.Level = std::max(HeightOf(loudest), bar.Level - kFallPerFrame);
    if (bar.Level >= bar.Peak) {
      bar.Peak = bar.Level;
      bar.Hold = kCapHoldFrames;
      bar.PeakSpeed = 0;
    } else if (bar.Hold > 0) {
      --bar.Hold;
    } else {
      bar.PeakSpeed += kCapGravity;
      bar.Peak = std::max(bar.Level, bar.Peak - bar.PeakSpeed);
    }
  }
}

}  // namespace vis_velora
