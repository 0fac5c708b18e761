// The module's sample bytes as numbers and as rows of the oscilloscope.
#pragma once

namespace vis_velora {

// Entries of each waveformData row that the player writes.
inline constexpr int kSampleCount = 288;

// A byte is the high byte of a signed 16-bit sample read as unsigned: 0 is silence, 128 the
// most negative value and 255 is -1.
int SampleOf(unsigned char Byte);

// The row, within `Height` rows from `Top`, at which the oscilloscope draws a byte: silence on
// the middle row, the most negative value on the last row, the most positive near the first.
int ScopeRow(unsigned char Byte, int Top, int Height);

}  // namespace vis_velora
