// The building blocks of the demo disc's music. Everything is computed with the four basic
// double operations only (no library sine or exponential), in a fixed order, so the same
// source gives the same samples on every build and machine with IEEE doubles.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

inline constexpr int kSampleRate = 44100;

// sin(2 pi turns).
double Sine(double turns);
// 2^x.
double Exp2(double x);
// The frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(double note);
// A whole number of samples for a time in seconds.
int64_t Samples(double seconds);
// The factor by which a level falls each sample to reach 1/e after timeConstant seconds.
double DecayPerSample(double timeConstant);
// 0..1: a linear rise over attack seconds, a hold, and a linear fall over the last release
// seconds of length.
double Envelope(double t, double length, double attack, double release);

// A deterministic noise source: white, uniform in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next();

 private:
  uint32_t state_;
};

// A band-pass filter (RBJ biquad) whose centre may move from sample to sample.
class BandPass {
 public:
  void Tune(double centreHz, double q);
  double Process(double in);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A stereo piece being mixed, in floating point at full scale 1.0.
class Stereo {
 public:
  explicit Stereo(double seconds);
  int64_t size() const { return static_cast<int64_t>(left_.size()); }
  // Adds a sample at index i (ignored past the end); pan -1 is hard left, +1 hard right.
  void Add(int64_t i, double value, double pan);
  void AddPair(int64_t i, double left, double right);
  // Scales the piece so that its loudest sample reaches peak.
  void Normalize(double peak);
  // Interleaved 16-bit little-endian samples, left first, rounded to nearest.
  std::vector<uint8_t> ToPcm() const;

 private:
  std::vector<double> left_;
  std::vector<double> right_;
};

}  // namespace demo
