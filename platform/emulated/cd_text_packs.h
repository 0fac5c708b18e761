// The CD-Text of a disc image, as its emulated drive answers READ TOC format 5: the CUE
// sheet's TITLE and PERFORMER lines of the disc (track 0) and of each track, each block with
// its block size information after its texts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emulated/cue_sheet.h"

namespace emulated {

// A text is kept to this many characters, so that one long title cannot crowd out the others.
inline constexpr std::size_t kCdTextLongestText = 160;

// The packs (without the reply header); empty when the sheet has no TITLE or PERFORMER with a
// text. The sheet's texts are UTF-8, a byte that is not part of UTF-8 being the ISO 8859-1
// character it is there; control characters become blanks. They go into block 0 in ISO 8859-1
// (language English) when that code carries every one of them, else in MS-JIS (Shift-JIS,
// double-byte, language Japanese) when that code does. When neither carries them all, block 0
// is ISO 8859-1 and block 1 MS-JIS, and each block holds the texts its code carries; block 0
// leaves out those that only block 1 carries, and writes a text that neither carries with
// look-alikes ("?" where there is none). When a block's texts do not fit into its 256 packs,
// each is cut to a common number of characters that fits.
std::vector<uint8_t> BuildCdTextPacks(const CueSheet& sheet);

}  // namespace emulated
