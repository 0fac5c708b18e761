#include "plugins/vis_velora/samples.h"

namespace vis_velora {

int SampleOf(unsigned char Byte) {
  return static_cast<signed char>(Byte);
}

int ScopeRow(unsigned char Byte, int Top, int Height) {
  if (Height <= 1) return Top;
  // 256 steps over Height - 1 rows, upward positive; -128 lands on the last row.
  const int half = (Height - 1) / 2;
  const int row = Top + half - SampleOf(Byte) * (Height - 1 - half) / 128;
  return row;
}

}  // namespace vis_velora
