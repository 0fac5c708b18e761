#include "audio/deemphasis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cd_audio.h"

namespace {

// The treble shelf (Robert Bristow-Johnson's audio-EQ cookbook form) whose gain, corner and
// slope minimise the largest deviation from the analogue 50/15 us curve between 20 Hz and 20 kHz at
// 44100 Hz: at most 0.051 dB.
constexpr double kShelfGainDb = -9.481128;
constexpr double kShelfCornerHz = 5265.0996;
constexpr double kShelfSlope = 0.47443515;

struct TBiquad {
  double B0, B1, B2, A1, A2;
};

TBiquad ShelfCoefficients() {
  const double a = std::pow(10.0, kShelfGainDb / 40);
  const double w0 = 2 * std::numbers::pi * kShelfCornerHz / kSampleRate;
  const double cosW0 = std::cos(w0);
  const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / kShelfSlope - 1) + 2);
  const double twoRootAAlpha = 2 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * cosW0 + twoRootAAlpha;
  return {a * ((a + 1) + (a - 1) * cosW0 + twoRootAAlpha) / a0,
          -2 * a * ((a - 1) + (a + 1) * cosW0) / a0,
          a * ((a + 1) + (a - 1) * cosW0 - twoRootAAlpha) / a0,
          2 * ((a - 1) - (a + 1) * cosW0) / a0, ((a + 1) - (a - 1) * cosW0 - twoRootAAlpha) / a0};
}

const TBiquad kShelf = ShelfCoefficients();

// Per channel: the last two inputs and the last two outputs, unrounded.
struct TChannelHistory {
  double X1, X2, Y1, Y2;
};

TChannelHistory DeemphasisHistory[kChannels];

int16_t Saturated(double Value) {
  return static_cast<int16_t>(std::clamp(std::nearbyint(Value), -32768.0, 32767.0));
}

}  // namespace

void Deemphasize(int16_t* Block, int32_t Length) {
  const int32_t frames = Length / kBytesPerSampleFrame;
  for (int32_t f = 0; f < frames; ++f) {
    for (int c = 0; c < kChannels; ++c) {
      TChannelHistory& h = DeemphasisHistory[c];
      const double x = Block[kChannels * f + c];
      const double y =
          kShelf.B0 * x + kShelf.B1 * h.X1 + kShelf.B2 * h.X2 - kShelf.A1 * h.Y1 - kShelf.A2 * h.Y2;
      h = {x, h.X1, y, h.Y1};
      Block[kChannels * f + c] = Saturated(y);
    }
  }
}
