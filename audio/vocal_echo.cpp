#include "audio/vocal_echo.h"

#include <algorithm>
#include <iterator>

#include "audio/audio_block.h"
#include "audio/effect.h"
#include "audio/effect_settings.h"

int16_t EchoRing[kEchoRingSamples];
int32_t EchoWritePos;

namespace {

// Ring indexes are taken modulo the ring size. For the even delays of up to 32766 samples,
// the trackbar's among them, this is the same as adding the ring size once to a negative
// index; for any other delay it keeps both taps inside the ring.
constexpr int32_t kRingMask = kEchoRingSamples - 1;
// The echo trackbar's step: 1103 sample frames, 25 ms, between the taps.
constexpr int32_t kEchoStepSamples = 2206;

int32_t RingIndex(int64_t Index) {
  return static_cast<int32_t>(Index & kRingMask);
}

// Half the input plus a quarter of each tap, every division truncating toward zero, so the
// sum stays within -32768..32765. Out, the taps and the ring run must not overlap; the
// fixed-size inner loop lets the compiler do eight samples at a time.
void EchoSamples(int16_t* __restrict Out, const int16_t* __restrict Far,
                 const int16_t* __restrict Near, int16_t* __restrict Ring, int32_t Samples) {
  for (int32_t s = 0; s < Samples; ++s) {
    const auto out = static_cast<int16_t>(Far[s] / 4 + Out[s] / 2 + Near[s] / 4);
    Out[s] = out;
    Ring[s] = out;
  }
}

void EchoRun(int16_t* Out, int32_t Far, int32_t Near, int32_t Samples) {
  constexpr int32_t kChunk = 8;
  int32_t s = 0;
  for (; s + kChunk <= Samples; s += kChunk)
    EchoSamples(Out + s, EchoRing + Far + s, EchoRing + Near + s, EchoRing + EchoWritePos + s,
                kChunk);
  EchoSamples(Out + s, EchoRing + Far + s, EchoRing + Near + s, EchoRing + EchoWritePos + s,
              Samples - s);
}

// The longest run of whole sample frames, from the write position on, in which neither the
// ring run written nor the two tap runs wrap around the end of the ring and the taps read
// nothing written in the same run.
int32_t RunSamples(int32_t Samples, int32_t Far, int32_t Near, int64_t Delay) {
  const auto nearBack = RingIndex(Delay);
  const auto farBack = RingIndex(2 * Delay);
  const int32_t limits[] = {Samples,
                            kEchoRingSamples - EchoWritePos,
                            kEchoRingSamples - Far,
                            kEchoRingSamples - Near,
                            nearBack,
                            kEchoRingSamples - nearBack,
                            farBack,
                            kEchoRingSamples - farBack};
  return *std::min_element(std::begin(limits), std::end(limits)) & ~1;
}

// One sample frame, where no run can hold one: the taps may then touch the sample frame
// being written, so both are read before it is written. Only delays the trackbar never gives
// (odd ones, or ones within a sample frame of a multiple of the ring size or of its half)
// lead here.
void EchoFrame(int16_t* Out, int32_t Far, int32_t Near) {
  const int16_t far[2] = {EchoRing[Far], EchoRing[RingIndex(Far + 1)]};
  const int16_t near[2] = {EchoRing[Near], EchoRing[RingIndex(Near + 1)]};
  int16_t written[2];
  EchoSamples(Out, far, near, written, 2);
  std::copy_n(written, 2, EchoRing + EchoWritePos);
}

}  // namespace

void VocalCancel(int16_t* Block, int32_t Length) {
  const int32_t frames = Length / kBytesPerSampleFrame;
  for (int32_t f = 0; f < frames; ++f) {
    int16_t* sample = Block + 2 * f;
    const int32_t difference = std::clamp(int32_t{sample[1]} - sample[0], -32768, 32767);
    sample[0] = static_cast<int16_t>(difference);
    sample[1] = static_cast<int16_t>(difference);
  }
}

// Each output sample is half the input plus a quarter of the echo's own output Delay / 2 and
// Delay sample frames ago. The block is handled in runs that the taps can read as plain
// arrays.
void Echo(int16_t* Block, int32_t Length, int32_t Delay) {
  if (Delay < 1) return;
  int32_t samples = 2 * (Length / kBytesPerSampleFrame);
  while (samples > 0) {
    const int32_t far = RingIndex(int64_t{EchoWritePos} - 2 * int64_t{Delay});
    const int32_t near = RingIndex(int64_t{EchoWritePos} - Delay);
    int32_t run = RunSamples(samples, far, near, Delay);
    if (run == 0) {
      EchoFrame(Block, far, near);
      run = 2;
    } else {
      EchoRun(Block, far, near, run);
    }
    Block += run;
    samples -= run;
    EchoWritePos = RingIndex(EchoWritePos + run);
  }
}

void ResetEcho() {
  std::fill(std::begin(EchoRing), std::end(EchoRing), int16_t{0});
  EchoWritePos = 0;
}

extern constinit const TEffect VocalCancelEffect{
    .Name = "vocal cancel",
    .On = &EffectSettings.VocalCancelOn,
    .CheckBox = "CheckBox1",
    .Option = {"--vocal", nullptr, "vocal cancel"},
    .Process = [](int16_t* Block, int32_t& Length, const TEffectPositions&) {
      VocalCancel(Block, Length);
    }};

constexpr const char* kEchoTrackBar[] = {"TrackBar3"};

// The ring is cleared at every range load, so each track's echo builds up from silence; a skip
// and switching the echo off leave it as it is.
extern constinit const TEffect EchoEffect{
    .Name = "echo",
    .On = &EffectSettings.EchoOn,
    .CheckBox = "CheckBox3",
    .Positions = {&EffectSettings.EchoPosition, 1},
    .TrackBars = kEchoTrackBar,
    .Lowest = 0,
    .Highest = 10,
    .Option = {"--echo", "N", "echo on, delay step 0..10 (25 ms each)"},
    .AtRangeLoad = ResetEcho,
    .ClearState = ResetEcho,
    .Process = [](int16_t* Block, int32_t& Length, const TEffectPositions& Positions) {
      Echo(Block, Length, Positions[0] * kEchoStepSamples);
    }};
