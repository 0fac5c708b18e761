#include "audio/key_shift.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/audio_block.h"
#include "audio/effect.h"
#include "audio/effect_settings.h"
#include "audio/real48.h"

namespace {

// The longest block that can still shrink into the buffer, at half its length.
constexpr int32_t kScratchSamples = kBlockBufferBytes + 2;
// A private copy of the block being resampled.
int16_t KeyShiftScratch[kScratchSamples];

// The position and the step are non-negative and either 0 or at least 2/3, so in the six-byte
// Real they are always whole multiples of 2^-40: held as counts of 2^-40 they are exact.
constexpr int kPositionFractionBits = 40;

// Source frames per output frame, 20 / (Shift + 20), rounded to the format. The quotient is
// taken to 58 fraction bits with a sticky bit for the remainder, so it rounds only once.
uint64_t Step(int32_t Shift) {
  constexpr int kExtraBits = 18;
  const uint64_t numerator = uint64_t{20} << (kPositionFractionBits + kExtraBits);
  const uint64_t divisor = static_cast<uint64_t>(Shift + 20);
  const uint64_t quotient = numerator / divisor | (numerator % divisor != 0 ? 1 : 0);
  return RoundToReal48(quotient) >> kExtraBits;
}

// The position rounded to a whole frame, halves to even.
int32_t NearestFrame(uint64_t Position) {
  return static_cast<int32_t>(RoundOffBits(Position, kPositionFractionBits) >>
                              kPositionFractionBits);
}

// The new length: the old one scaled by (Shift + 20) / 20, cut to whole sample frames.
int32_t ShiftedLength(int32_t Shift, int32_t Length) {
  const double scaled = ((Shift + 20) * 0.05) * Length;
  return static_cast<int32_t>(std::nearbyint(scaled)) & ~3;
}

}  // namespace

void KeyShift(int16_t* Block, int32_t& Length, int32_t Position) {
  const int32_t shift = -Position;
  if (shift > 10 || shift < -10) return;
  const int32_t newLength = ShiftedLength(shift, Length);
  if (newLength > kBlockBufferBytes) return;
  const uint64_t step = Step(shift);
  std::copy_n(Block, std::max(Length / 2, 0), KeyShiftScratch);
  TReal48Sum position(step);
  for (int32_t o = 0; o < newLength / kBytesPerSampleFrame; ++o) {
    std::memcpy(Block + 2 * o, KeyShiftScratch + 2 * NearestFrame(position.Value()),
                kBytesPerSampleFrame);
    position.Advance();
  }
  Length = newLength;
}

constexpr const char* kKeyTrackBar[] = {"TrackBar2"};

// Nothing is kept from one block to the next. The range stops at -5, the lowest position whose
// block still fits the block buffer.
extern constinit const TEffect KeyShiftEffect{
    .Name = "key shift",
    .On = &EffectSettings.KeyShiftOn,
    .CheckBox = "CheckBox2",
    .Positions = {&EffectSettings.KeyPosition, 1},
    .TrackBars = kKeyTrackBar,
    .Lowest = -5,
    .Highest = 5,
    .Option = {"--key", "P", "key shift on, position -5..5 (positive is higher)"},
    .Process = [](int16_t* Block, int32_t& Length, const TEffectPositions& Positions) {
      KeyShift(Block, Length, Positions[0]);
    }};
