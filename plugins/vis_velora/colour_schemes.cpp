/*
 * Holds the fixed colour tables and mixes two colours channel by channel.
 */
#include "plugins/vis_velora/colour_schemes.h"

#include <algorithm>
#include <cmath>

namespace vis_velora {

namespace {

constexpr ColourScheme kClassic = {"Classic", 0x0b0e12, 0x10151b, 0x1c2630, 0x2c3b49, 0x3ddc84,
                                   0xffc14d,  0x1f9e4a, 0xd8d23a, 0xf0453a, 0xe8eef4};
constexpr ColourScheme kIce = {"Ice",    0x070b14, 0x0b1220, 0x16243a, 0x233a5a, 0x5fd0ff,
                               0xc58bff, 0x1d4ea8, 0x2fa6e0, 0xb8f4ff, 0xffffff};
constexpr ColourScheme kEmber = {"Ember",  0x110a08, 0x18100c, 0x2c1d16, 0x4a2f22, 0xffb347,
                                 0xff5e62, 0x8c1c13, 0xe8591a, 0xffd86b, 0xfff1d6};

}  // namespace

const ColourScheme& SchemeOf(Colours Choice) {
  switch (Choice) {
    case Colours::Ice: return kIce;
    case Colours::Ember: return kEmber;
    // Classic, like a value outside the enumeration, leaves the switch for the return below, so a
    // reference to a static table comes back in every case.
    case Colours::Classic: break;
  }
  return kClassic;
}

uint32_t Blend(uint32_t From, uint32_t To, float Share) {
  // A share outside 0 to 1 would push a channel out of its byte and into its neighbours.
  const float share = std::clamp(Share, 0.0f, 1.0f);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float a = static_cast<float>((From >> shift) & 0xff);
    const float b = static_cast<float>((To >> shift) & 0xff);
    // Half of the way from 0x00 to 0xff is 127.5, rounded to 128 (0x80).
    out |= static_cast<uint32_t>(std::lround(a + (b - a) * share)) << shift;
  }
  return out;
}

}  // namespace vis_velora
