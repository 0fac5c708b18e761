// Equalizer gain sets the equalizer tests build again and again.
#pragma once

#include "audio/equalizer.h"

// Every band at `gain`.
inline TEqGains AllGains(double gain) {
  TEqGains gains;
  gains.fill(gain);
  return gains;
}

// One band at `gain`, the others at 0.
inline TEqGains OnlyBand(int band, double gain) {
  TEqGains gains = AllGains(0);
  gains[band] = gain;
  return gains;
}
