// The colours of each scheme the settings offer, as 0xRRGGBB.
#pragma once

#include <cstdint>

#include "plugins/vis_velora/vis_settings.h"

namespace vis_velora {

struct ColourScheme {
  const char* name;     // as the settings dialog shows it
  uint32_t background;  // the window
  uint32_t panel;       // behind the oscilloscope and the bars
  uint32_t grid;        // faint lines
  uint32_t axis;        // the oscilloscope's zero line
  uint32_t left;        // left channel
  uint32_t right;       // right channel
  uint32_t barLow;      // bar colour at the floor ...
  uint32_t barMid;      // ... halfway ...
  uint32_t barHigh;     // ... and at full scale
  uint32_t peak;        // the bars' peak caps
};

const ColourScheme& SchemeOf(Colours Choice);

// The colour Share (0 to 1) of the way from From to To.
uint32_t Blend(uint32_t From, uint32_t To, float Share);

}  // namespace vis_velora
