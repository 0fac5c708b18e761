// Key shift: resamples one block on its own, by nearest neighbour, to a new length, so that
// pitch and tempo change together. Position -5..5 as on the panel's key trackbar.
#pragma once

#include <cstdint>

// Rewrites Block in place and replaces Length (bytes) by the new length, (20 - Position) / 20
// times the old one cut to whole sample frames. The buffer holds kBlockBufferBytes (a full
// block at position -5): a block whose new length would not fit is left as it is, as are
// positions outside -10..10. Nothing is kept from one block to the next.
void KeyShift(int16_t* Block, int32_t& Length, int32_t Position);
