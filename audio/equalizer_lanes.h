// The equalizer's frame loop. Both channels' ten bands run side by side as 20 lanes of
// doubles, Width lanes to a vector: lane 2b + c holds band b of channel c. Nothing mixes two
// lanes until the channel sums are formed, and those add whole numbers exactly, so neither
// the lane order nor the vector width changes a single bit of the result.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio/equalizer.h"

inline constexpr int kEqSlots = 3;
inline constexpr int kEqLanes = 2 * kEqBands;

// The filter history: the slot of the sample being processed, the input per slot and channel
// (every band sees the same input) and the band outputs per slot and lane. Inputs are 16-bit
// samples, held exactly as doubles. Band outputs are kept unrounded: rounding them to whole
// numbers starves the narrow low bands of a moderate signal and leaves them ringing in
// silence.
struct TEqHistory {
  int32_t Index;
  double Input[kEqSlots][2];
  double Output[kEqSlots][kEqLanes];
};

template <int Width>
struct TEqVector {
  typedef double Type __attribute__((vector_size(Width * sizeof(double))));
};

// Vectors are passed by reference only: these helpers are always inlined, and a vector passed
// by value would need an AVX calling convention outside the AVX2 build.
template <int Width>
class TEqLanes {
 public:
  // Takes the coefficients from EqAlpha, EqBeta and EqGamma as they are now.
  [[gnu::always_inline]] explicit TEqLanes(const TEqGains& Gains) {
    for (int lane = 0; lane < kEqLanes; ++lane) {
      const int v = lane / Width, l = lane % Width, band = lane / 2;
      alpha_[v][l] = EqAlpha[band];
      gamma_[v][l] = EqGamma[band];
      beta_[v][l] = EqBeta[band];
      gain_[v][l] = Gains[band];
    }
  }

  [[gnu::always_inline]] void Run(TEqHistory& History, int16_t* Block, int32_t Frames) const {
    for (int32_t f = 0; f < Frames; ++f) {
      int16_t* sample = Block + 2 * f;
      const int i = History.Index;
      const int j = (i + 2) % kEqSlots;  // the previous sample
      const int k = (i + 1) % kEqSlots;  // the sample before that
      History.Input[i][0] = sample[0];
      History.Input[i][1] = sample[1];
      const double left = History.Input[i][0] - History.Input[k][0];
      const double right = History.Input[i][1] - History.Input[k][1];
      TVector d;
      if constexpr (Width == 2)
        d = TVector{left, right};
      else
        d = TVector{left, right, left, right};
      Filter(d, History.Output[j], History.Output[k], History.Output[i]);
      Sum(History.Output[i], sample);
      History.Index = k;
    }
  }

 private:
  using TVector = typename TEqVector<Width>::Type;
  static constexpr int kVectors = kEqLanes / Width;

  [[gnu::always_inline]] static void Load(TVector& V, const double* Lanes) {
    std::memcpy(&V, Lanes, sizeof V);
  }

  // Rounds to the nearest whole number, halves to even, for |V| < 2^51: adding 1.5 * 2^52
  // leaves no fraction bits, so the addition itself rounds in the default rounding mode.
  [[gnu::always_inline]] static void RoundHalfEven(TVector& V) {
    constexpr double kShift = 6755399441055744.0;
    V = (V + kShift) - kShift;
  }

  // Stores every band's new output. The doubling comes last, as written, so that the history
  // holds exactly that value even once it has decayed to subnormals, where doubling the
  // coefficients instead would round differently.
  [[gnu::always_inline]] void Filter(const TVector& D, const double* Yj, const double* Yk,
                                     double* Yi) const {
#pragma GCC unroll 10
    for (int v = 0; v < kVectors; ++v) {
      TVector yj, yk;
      Load(yj, Yj + v * Width);
      Load(yk, Yk + v * Width);
      TVector y = ((alpha_[v] * D) + gamma_[v] * yj) - beta_[v] * yk;
      y *= 2.0;
      std::memcpy(Yi + v * Width, &y, sizeof y);
    }
  }

  // Each gain product is rounded before it is added. A band's output stays below 1.4 times
  // full scale (the sum of the magnitudes of its impulse response is at most 1.36), so the
  // terms are whole numbers far below 2^51 and the sums are exact in any order: the same as
  // summing them as 64-bit integers. Even lanes hold the left channel.
  [[gnu::always_inline]] void Sum(const double* Y, int16_t* Sample) const {
    TVector sum{};
#pragma GCC unroll 10
    for (int v = 0; v < kVectors; ++v) {
      TVector term;
      Load(term, Y + v * Width);
      term *= gain_[v];
      RoundHalfEven(term);
      sum += term;
    }
    double channel[2] = {0, 0};
    for (int l = 0; l < Width; ++l)
      channel[l % 2] += sum[l];
    for (int c = 0; c < 2; ++c)
      Sample[c] = static_cast<int16_t>(std::min(std::max(channel[c], -32768.0), 32767.0));
  }

  TVector alpha_[kVectors];
  TVector gamma_[kVectors];
  TVector beta_[kVectors];
  TVector gain_[kVectors];
};
