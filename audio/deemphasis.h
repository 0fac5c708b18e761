// De-emphasis: undoes the 50/15 us treble lift that a disc's pre-emphasised tracks were
// mastered with (the pre-emphasis bit of the track's control field). A second-order treble
// shelf fitted to the analogue curve, within 0.06 dB of it from 20 Hz to 20 kHz; a first-order
// filter made by the bilinear transform falls about 1 dB short near 16 kHz.
#pragma once

#include <cstdint>

// Filters Length div 4 sample frames in place, each output rounded to the nearest whole
// number and saturated to 16 bits. The filter history runs on from block to block and across
// tracks, as the equalizer's does.
void Deemphasize(int16_t* Block, int32_t Length);
