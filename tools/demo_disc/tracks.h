// The demo disc's audio tracks, each written to make one or more of the player's effects
// easy to hear.
#pragma once

#include <string>
#include <vector>

#include "tools/demo_disc/synth.h"

namespace demo {

struct Piece {
  std::string title;
  Stereo (*make)();
};

// In disc order.
const std::vector<Piece>& DemoPieces();

}  // namespace demo
