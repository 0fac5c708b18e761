/*
 * Computes waveforms, levels, noise and filtering, and mixes the results into 16-bit stereo. Sine
 * and Exp2 carry the rest: pitches and decay factors go through Exp2, the filter's coefficients
 * through Sine. Noise and BandPass keep state between calls, so the order of calls shapes their
 * output, and a BandPass gives only zeros until Tune has run. Stereo sums without a limit;
 * Normalize belongs before ToPcm, which clips whatever exceeds full scale.
 */
#include "tools/demo_disc/synth.h"

#include <algorithm>

namespace demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// Taylor series of sin x for |x| <= pi/2.
double SineSeries(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 9; ++n) {
    // Each term comes from the one before: n = 1 gives -x^3/6. The first term left out, x^21/21!,
    // is below 3e-16 at pi/2.
    term = -term * x2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

int64_t Floor(double x) {
  const auto truncated = static_cast<int64_t>(x);
  // The cast rounds towards zero, which is too high for negative fractions: -1.5 gives -1,
  // corrected to -2.
  return truncated > x ? truncated - 1 : truncated;
}

int16_t ToSample(double value) {
  const double scaled = std::clamp(value * 32767.0, -32768.0, 32767.0);
  return static_cast<int16_t>(Floor(scaled + 0.5));
}

}  // namespace

double Sine(double turns) {
  double t = turns - static_cast<double>(Floor(turns));  // [0, 1)
  if (t >= 0.5) t -= 1.0;                                // [-0.5, 0.5)
  // Mirroring about a quarter turn keeps the sine: 0.4 turns becomes 0.1.
  if (t > 0.25) t = 0.5 - t;                             // fold onto [-0.25, 0.25]
  if (t < -0.25) t = -0.5 - t;
  return SineSeries(2 * kPi * t);
}

double Exp2(double x) {
  const int64_t whole = Floor(x);
  const double y = (x - static_cast<double>(whole)) * kLn2;  // e^y, 0 <= y < ln 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term = term * y / n;
    sum += term;
  }
  // The whole part is applied by doubling or halving: x = -0.5 splits into -1 and 0.5, so 1.4142
  // is halved to 0.7071.
  for (int64_t i = 0; i < whole; ++i)
    sum *= 2.0;
  for (int64_t i = 0; i > whole; --i)
    sum /= 2.0;
  return sum;
}

double NoteHz(double note) {
  return 440.0 * Exp2((note - 69.0) / 12.0);
}

int64_t Samples(double seconds) {
  return Floor(seconds * kSampleRate + 0.5);
}

double DecayPerSample(double timeConstant) {
  return Exp2(-1.0 / (timeConstant * kSampleRate * kLn2));
}

double Envelope(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0;
  const double rise = t < attack ? t / attack : 1.0;
  const double fall = t > length - release ? (length - t) / release : 1.0;
  // The smaller ramp wins, so a note shorter than attack plus release still has no jump. A zero
  // attack or release never reaches its division.
  return std::min(rise, fall);
}

double Noise::Next() {
  // A zero state would stay zero for good, which is why the constructor turns seed 0 into 1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

void BandPass::Tune(double centreHz, double q) {
  const double turns = centreHz / kSampleRate;
  const double sine = Sine(turns);
  // A cosine is the sine a quarter turn ahead.
  const double cosine = Sine(turns + 0.25);
  const double alpha = sine / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * cosine / a0;
  a2_ = (1 - alpha) / a0;
}

double BandPass::Process(double in) {
  const double out = b0_ * in + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value must move first, or x1_ would be lost before x2_ takes it.
  x2_ = x1_;
  x1_ = in;
  y2_ = y1_;
  y1_ = out;
  return out;
}

Stereo::Stereo(double seconds)
    : left_(static_cast<std::size_t>(Samples(seconds))),
      right_(static_cast<std::size_t>(Samples(seconds))) {}

void Stereo::Add(int64_t i, double value, double pan) {
  AddPair(i, value * (1 - pan) / 2, value * (1 + pan) / 2);
}

void Stereo::AddPair(int64_t i, double left, double right) {
  if (i < 0 || i >= size()) return;
  left_[static_cast<std::size_t>(i)] += left;
  right_[static_cast<std::size_t>(i)] += right;
}

void Stereo::Normalize(double peak) {
  double loudest = 0;
  for (std::size_t i = 0; i < left_.size(); ++i) {
    loudest = std::max({loudest, left_[i], -left_[i], right_[i], -right_[i]});
  }
  // A silent piece is left as it is; its gain would divide by zero.
  if (loudest == 0) return;
  const double gain = peak / loudest;
  for (std::size_t i = 0; i < left_.size(); ++i) {
    left_[i] *= gain;
    right_[i] *= gain;
  }
}

std::vector<uint8_t> Stereo::ToPcm() const {
  std::vector<uint8_t> pcm;
  pcm.reserve(left_.size() * 4);
  for (std::size_t i = 0; i < left_.size(); ++i) {
    for (const double value : {left_[i], right_[i]}) {
      // Going through unsigned keeps the two's complement bits: -2 becomes FE FF.
      const auto sample = static_cast<uint16_t>(ToSample(value));
      pcm.push_back(static_cast<uint8_t>(sample));
      pcm.push_back(static_cast<uint8_t>(sample >> 8));
    }
  }
  return pcm;
}

}  // namespace demo
