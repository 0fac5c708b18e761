// The ten-band graphic equalizer: per channel a bank of ten two-pole band-pass filters whose
// outputs, each scaled by its band's gain, are summed. The filter history runs on from block
// to block and across tracks; the streaming thread never resets it.
#pragma once

#include <array>
#include <cstdint>

#include "audio/effect_settings.h"

using TEqGains = std::array<double, kEqBands>;

extern double EqAlpha[kEqBands];
extern double EqBeta[kEqBands];
extern double EqGamma[kEqBands];
// Gain by 10 - trackbar position.
extern double EqGainTable[11];

// Fills the coefficient and gain tables; leaves the filter history alone.
void InitEqualizer();
// The gains for band trackbar positions 0..10 (31 Hz first): EqGainTable[10 - position].
TEqGains BandGains(const std::array<int32_t, kEqBands>& Positions);
// The gain a band trackbar's position (0..10) stands for, whether or not the tables are filled.
double BandGain(int32_t Position);
// Filters Length div 4 sample frames in place; each output is the band outputs' gain-weighted
// sum, saturated to 16 bits.
void Equalize(int16_t* Block, int32_t Length, TEqGains Gains);
// Clears the filter history, as at program start. For tests, and for an engine that must start
// from silence.
void ResetEqualizerHistory();
