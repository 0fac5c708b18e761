// The AccurateRip database's key for a disc, from its audio tracks as the disc ID gives them
// (disc_id.h): the number of audio tracks, the sum of their start addresses and the lead-out
// (from block address 0), the sum of each start (at least 1) times its track's place and the
// lead-out times the count plus one, and the FreeDB disc ID.
#pragma once

#include <cstdint>
#include <string>

#include "cdrom/disc_id.h"

struct TAccurateRipId {
  int32_t TrackCount = 0;
  uint32_t Id1 = 0;
  uint32_t Id2 = 0;
  uint32_t FreeDbId = 0;
};

TAccurateRipId AccurateRipIdOf(const TDiscId& Disc);

// "010-00154c2f-00af4fd4-890e120a", as logs and the database's file names write it.
std::string AccurateRipIdText(const TAccurateRipId& Id);
