// The effects panel's volume trackbar (0..10) against the wave output's volume word: left
// channel in the low 16 bits, right in the high 16 bits.
#pragma once

#include <cstdint>

// Both channels at round(Position x 6553.5), halves to even: 0, 6554, 13107, ... 65535.
uint32_t VolumeWord(int32_t Position);

// The position nearest the average of the two channels; an unbalanced volume shows at its
// average (left 65535, right 0 shows 5).
int32_t VolumePosition(uint32_t Word);
