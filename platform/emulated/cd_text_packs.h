// The CD-Text of a disc image, as its emulated drive answers READ TOC format 5: the CUE
// sheet's TITLE and PERFORMER lines of the disc (track 0) and of each track, in block 0, in
// ISO 8859-1, with the block size information after them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emulated/cue_sheet.h"

namespace emulated {

// A text is kept to this many characters, so that one long title cannot crowd out the others.
inline constexpr std::size_t kCdTextLongestText = 160;

// The packs (without the reply header); empty when the sheet has no TITLE or PERFORMER with a
// text. A text in UTF-8 is turned into ISO 8859-1, characters beyond it becoming '?'; a text
// that is not UTF-8 is taken to be ISO 8859-1 already. Control characters become blanks. When
// all texts do not fit into the 256 packs of a block, every text is cut to a common length
// that fits.
std::vector<uint8_t> BuildCdTextPacks(const CueSheet& sheet);

}  // namespace emulated
