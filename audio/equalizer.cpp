/*
 * Keeps the equalizer's coefficient and gain tables and its single filter history, and picks the
 * frame loop that suits the processor. InitEqualizer has to fill the tables before a block is
 * filtered; at zero they turn every sample into silence. For each block the effect entry turns
 * trackbar positions into gains, and Equalize hands these on to one of two builds of TEqLanes,
 * which both run on the same history.
 */
#include "audio/equalizer.h"

#include <algorithm>
#include <iterator>

#include "audio/audio_block.h"
#include "audio/effect.h"
#include "audio/equalizer_kernels.h"
#include "audio/equalizer_lanes.h"

double EqAlpha[kEqBands];
double EqBeta[kEqBands];
double EqGamma[kEqBands];
double EqGainTable[11];

namespace {

// Band 1 (31 Hz) to band 10 (16000 Hz). With the factor 2 in Equalize, band b is
// H(z) = 2 alpha (1 - z^-2) / (1 - 2 gamma z^-1 + 2 beta z^-2) at 44100 Hz.
constexpr double kAlpha[kEqBands] = {0.000787462865, 0.00157244917, 0.00316016172, 0.00628062774,
                                     0.0124054279,   0.0242101804,  0.0461841095,  0.0845577687,
                                     0.1199464,      0.159603};
// Twice a value is the squared radius of the band's poles, so each must stay below 0.5 for the
// ringing to die away; band 1 gives 0.99685.
constexpr double kBeta[kEqBands] = {0.498425074, 0.496855102, 0.493679677, 0.487438745, 0.475189144,
                                    0.451579639, 0.407631781, 0.330884463, 0.2601072,   0.1800994};
constexpr double kGamma[kEqBands] = {0.998415336, 0.996816209, 0.993522095, 0.986812425,
                                     0.972715729, 0.941937749, 0.871031797, 0.699565951,
                                     0.3176087,   -0.4435172};
constexpr double kGains[11] = {0, 0.0625, 0.125, 0.25, 0.5, 1, 1.5, 2.25, 2.5, 3.375, 5};

// Zero at program start; it runs on from block to block and across tracks.
TEqHistory EqHistory;

}  // namespace

void InitEqualizer() {
  std::copy(std::begin(kAlpha), std::end(kAlpha), EqAlpha);
  std::copy(std::begin(kBeta), std::end(kBeta), EqBeta);
  std::copy(std::begin(kGamma), std::end(kGamma), EqGamma);
  std::copy(std::begin(kGains), std::end(kGains), EqGainTable);
}

// Positions index the table unchecked and must lie in 0..10; the effect entry's range sees to
// that. Position 7 reads entry 3, a gain of 0.25.
TEqGains BandGains(const std::array<int32_t, kEqBands>& Positions) {
  TEqGains gains;
  for (int b = 0; b < kEqBands; ++b)
    gains[b] = EqGainTable[10 - Positions[b]];
  return gains;
}

void EqualizeBaseline(int16_t* Block, int32_t Frames, const TEqGains& Gains) {
  TEqLanes<2>(Gains).Run(EqHistory, Block, Frames);
}

// The always-inlined loop is compiled into this function and so takes on its AVX2 target; a
// processor without AVX2 would fault here.
[[gnu::target("avx2")]] void EqualizeAvx2(int16_t* Block, int32_t Frames, const TEqGains& Gains) {
  TEqLanes<4>(Gains).Run(EqHistory, Block, Frames);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// A tail shorter than one 4-byte frame is left as it is. Both builds keep the same lane layout in
// EqHistory.
void Equalize(int16_t* Block, int32_t Length, TEqGains Gains) {
  const int32_t frames = Length / kBytesPerSampleFrame;
  if (frames <= 0) return;
  if (HasAvx2())
    EqualizeAvx2(Block, frames, Gains);
  else
    EqualizeBaseline(Block, frames, Gains);
}

void ResetEqualizerHistory() {
  EqHistory = TEqHistory{};
}

// 31 Hz to 16000 Hz.
constexpr const char* kBandTrackBars[kEqBands] = {
    "TrackBar4", "TrackBar5",  "TrackBar6",  "TrackBar7",  "TrackBar8",
    "TrackBar9", "TrackBar10", "TrackBar11", "TrackBar12", "TrackBar13"};

// The tables are filled again at every range load; the filter history rings on across tracks
// and skips.
extern constinit const TEffect EqualizerEffect{
    .Name = "equalizer",
    .On = &EffectSettings.EqualizerOn,
    .CheckBox = "CheckBox6",
    .Positions = EffectSettings.BandPositions,
    .TrackBars = kBandTrackBars,
    .Lowest = 0,
    .Highest = 10,
    .Option = {"--eq", "P1,...,P10",
               "equalizer on, band positions 0..10 from 31 Hz to 16 kHz\n"
               "(0 is the top of the scale, gain 5; 5 is gain 1; 10 is silence)"},
    .AtRangeLoad = InitEqualizer,
    .ClearState = ResetEqualizerHistory,
    .Process = [](int16_t* Block, int32_t& Length, const TEffectPositions& Positions) {
      std::array<int32_t, kEqBands> bands;
      std::copy_n(Positions.begin(), kEqBands, bands.begin());
      Equalize(Block, Length, BandGains(bands));
    }};
