/*
 * Synthesises each sound sample by sample and mixes it into the piece at the sample where its
 * start time falls. Phases are counted in turns, not radians: a pitch advances its phase by hz /
 * kSampleRate per sample, and whole turns are dropped. Sustained sounds take their loudness from
 * Envelope, while drums and clicks multiply a level by a constant factor per sample. The functions
 * share no state, and noise comes from the caller's seed.
 */
#include "tools/demo_disc/instruments.h"

#include <vector>

namespace demo {
namespace {

// One resonance: its contribution is level at hz and falls to half of that at a distance of width.
struct Formant {
  double hz;
  double width;
  double level;
};

constexpr Formant kVowelA[] = {{700, 110, 1.0}, {1220, 120, 0.5}, {2600, 160, 0.25}};

// Adds the three resonances to a small floor that keeps every harmonic faintly present. At 700 Hz
// the first gives 1.0 and the total is about 1.05; at 810 Hz, one width away, the first gives 0.5.
double VowelLevel(double hz) {
  double level = 0.02;
  for (const Formant& f : kVowelA) {
    const double distance = (hz - f.hz) / f.width;
    level += f.level / (1 + distance * distance);
  }
  return level;
}

// A sawtooth from phase t in [0, 1) with its step smoothed over one sample (PolyBLEP), which
// keeps the harmonics above half the sample rate from folding back.
double BandLimitedSaw(double t, double step) {
  // The plain saw jumps from +1 to -1 where the phase wraps. The corrections bend the sample on
  // either side towards the middle: at t = 0 the value is -1 + 1 = 0, and just below t = 1 it
  // nears 1 - 1 = 0. Here step is the phase advance per sample.
  double value = 2 * t - 1;
  if (t < step) {
    const double x = t / step;
    value -= x + x - x * x - 1;
  } else if (t > 1 - step) {
    const double x = (t - 1) / step;
    value -= x * x + x + x + 1;
  }
  return value;
}

// Takes off at most one turn, so a phase may advance by less than 1 per sample, which holds for
// pitches below the sample rate.
double Wrap(double phase) {
  return phase >= 1 ? phase - 1 : phase;
}

}  // namespace

void AddVoice(Stereo& piece, double start, double seconds, double note, double gain) {
  const double hz = NoteHz(note);
  std::vector<double> levels;
  // Harmonics stop below 5000 Hz: a 440 Hz note gets 11, the last at 4840 Hz. Their levels are
  // worked out once from the steady pitch, and the vibrato doesn't change them.
  for (int k = 1; k * hz < 5000; ++k)
    levels.push_back(VowelLevel(k * hz) / k);
  const int64_t first = Samples(start);
  double phase = 0;
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // No vibrato for 0.3 s, then it grows to 1.2 % of the pitch at 0.6 s; at 0.45 s it is 0.6 %.
    const double vibratoDepth = t < 0.3 ? 0 : 0.012 * (t < 0.6 ? (t - 0.3) / 0.3 : 1.0);
    // The phase is accumulated because the pitch varies; computing it as pitch times t would make
    // it jump with every change.
    phase = phase + hz * (1 + vibratoDepth * Sine(5.5 * t)) / kSampleRate;
    // Dropping whole turns is inaudible, since each harmonic multiplies the phase by a whole
    // number.
    phase -= static_cast<double>(static_cast<int64_t>(phase));
    double value = 0;
    for (std::size_t k = 0; k < levels.size(); ++k)
      value += levels[k] * Sine((k + 1) * phase);
    piece.Add(first + i, gain * Envelope(t, seconds, 0.06, 0.12) * value, 0.0);
  }
}

void AddPluck(Stereo& piece, double start, double note, double pan, double gain, uint32_t seed) {
  // One period of the note, rounded to whole samples. The buffer's length alone sets the pitch, so
  // high notes are tuned more coarsely.
  const auto length = static_cast<std::size_t>(kSampleRate / NoteHz(note) + 0.5);
  std::vector<double> string(length);
  Noise noise(seed);
  for (double& x : string)
    x = noise.Next();
  const int64_t first = Samples(start);
  std::size_t at = 0;
  for (int64_t i = 0; i < Samples(1.6); ++i) {
    const std::size_t next = at + 1 == length ? 0 : at + 1;
    const double out = string[at];
    // Each pass round the buffer averages neighbouring samples, which dulls the initial noise into
    // a string tone, high harmonics first. The factor 0.498 instead of 0.5 also takes 0.4 % off
    // everything on each pass, so the low part dies away too. The old sample must be read into out
    // before this.
    string[at] = 0.498 * (string[at] + string[next]);
    at = next;
    const double t = static_cast<double>(i) / kSampleRate;
    piece.Add(first + i, gain * Envelope(t, 1.6, 0.002, 0.3) * out, pan);
  }
}

void AddPad(Stereo& piece, double start, double seconds, double note, double gain) {
  const double left = NoteHz(note - 0.08) / kSampleRate;
  const double right = NoteHz(note + 0.08) / kSampleRate;
  const int64_t first = Samples(start);
  double phaseLeft = 0;
  // A different starting phase keeps the two sides from beginning in step.
  double phaseRight = 0.37;
  double smoothLeft = 0;
  double smoothRight = 0;
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double level = gain * Envelope(t, seconds, 0.4, 0.6);
    // A simple low-pass: each sample closes 8 % of the gap to the saw. Towards a steady 1 it goes
    // 0.08, then about 0.154, so the sharp edges are softened.
    smoothLeft += 0.08 * (BandLimitedSaw(phaseLeft, left) - smoothLeft);
    smoothRight += 0.08 * (BandLimitedSaw(phaseRight, right) - smoothRight);
    piece.AddPair(first + i, level * smoothLeft, level * smoothRight);
    phaseLeft = Wrap(phaseLeft + left);
    phaseRight = Wrap(phaseRight + right);
  }
}

void AddSaw(Stereo& piece, double start, double seconds, double note, double pan, double gain) {
  const double step = NoteHz(note) / kSampleRate;
  const int64_t first = Samples(start);
  double phase = 0;
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    piece.Add(first + i, gain * Envelope(t, seconds, 0.01, 0.2) * BandLimitedSaw(phase, step), pan);
    // BandLimitedSaw needs a phase within [0, 1).
    phase = Wrap(phase + step);
  }
}

void AddBass(Stereo& piece, double start, double seconds, double note, double gain) {
  const double step = NoteHz(note) / kSampleRate;
  const int64_t first = Samples(start);
  double phase = 0;
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The octave adds body but can lift the peak above gain, though by less than 0.3 of it.
    const double value = Sine(phase) + 0.3 * Sine(2 * phase);
    piece.Add(first + i, gain * Envelope(t, seconds, 0.01, 0.08) * value, 0.0);
    phase = Wrap(phase + step);
  }
}

void AddKick(Stereo& piece, double start, double gain) {
  const double fall = DecayPerSample(0.04);
  const double fade = DecayPerSample(0.22);
  const int64_t first = Samples(start);
  double sweep = 1;
  double level = gain;
  double phase = 0;
  for (int64_t i = 0; i < Samples(0.8); ++i) {
    piece.Add(first + i, level * Sine(phase), 0.0);
    // The pitch starts at 135 Hz and sinks towards 45 Hz as sweep decays from 1; at sweep 0.5 it
    // is 90 Hz.
    phase = Wrap(phase + (45 + 90 * sweep) / kSampleRate);
    sweep *= fall;
    level *= fade;
  }
}

void AddSnare(Stereo& piece, double start, double gain, uint32_t seed) {
  Noise noise(seed);
  BandPass body;
  body.Tune(1800, 0.7);
  // Noise and tone fade separately. The tone has the shorter time, so the noise is left as the
  // tail.
  const double noiseFade = DecayPerSample(0.09);
  const double toneFade = DecayPerSample(0.05);
  const int64_t first = Samples(start);
  double noiseLevel = gain;
  double toneLevel = 0.6 * gain;
  for (int64_t i = 0; i < Samples(0.5); ++i) {
    const double tone = Sine(185.0 * static_cast<double>(i) / kSampleRate);
    piece.Add(first + i, noiseLevel * body.Process(noise.Next()) * 2 + toneLevel * tone, 0.1);
    noiseLevel *= noiseFade;
    toneLevel *= toneFade;
  }
}

void AddHat(Stereo& piece, double start, double pan, double gain, uint32_t seed) {
  Noise noise(seed);
  BandPass air;
  // The filter keeps its state from sample to sample, so tune it once, before the loop.
  air.Tune(9000, 0.8);
  const double fade = DecayPerSample(0.03);
  const int64_t first = Samples(start);
  double level = gain;
  for (int64_t i = 0; i < Samples(0.2); ++i) {
    piece.Add(first + i, level * air.Process(noise.Next()), pan);
    level *= fade;
  }
}

void AddClick(Stereo& piece, double start, double pan, double gain) {
  const double fade = DecayPerSample(0.012);
  const int64_t first = Samples(start);
  double level = gain;
  for (int64_t i = 0; i < Samples(0.1); ++i) {
    // The phase comes straight from the sample index, so each click starts at zero, without a
    // jump.
    piece.Add(first + i, level * Sine(1200.0 * static_cast<double>(i) / kSampleRate), pan);
    level *= fade;
  }
}

void AddNoiseSweep(Stereo& piece, double start, double seconds, double fromHz, double octaves,
                   double gain, uint32_t seed) {
  Noise leftNoise(seed);
  // Derived so that it can't equal the first seed, even when the multiplication wraps; equal noise
  // on both sides would sound centred.
  Noise rightNoise(seed * 7 + 1);
  BandPass leftFilter;
  BandPass rightFilter;
  const int64_t first = Samples(start);
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Retunes once per 32 samples instead of at each one; i = 0 is included, so both filters are
    // tuned before their first use. From 500 Hz over 2 octaves the centre is 1000 Hz halfway and
    // nears 2000 Hz at the end.
    if (i % 32 == 0) {
      const double centre = fromHz * Exp2(octaves * t / seconds);
      leftFilter.Tune(centre, 3);
      rightFilter.Tune(centre, 3);
    }
    const double level = 3 * gain * Envelope(t, seconds, 0.3, 0.3);
    piece.AddPair(first + i, level * leftFilter.Process(leftNoise.Next()),
                  level * rightFilter.Process(rightNoise.Next()));
  }
}

void AddTone(Stereo& piece, double start, double seconds, double hz, double gain) {
  const int64_t first = Samples(start);
  for (int64_t i = 0; i < Samples(seconds); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch is constant, so time alone gives the phase and nothing has to be accumulated.
    piece.Add(first + i, gain * Envelope(t, seconds, 0.02, 0.02) * Sine(hz * t), 0.0);
  }
}

}  // namespace demo
