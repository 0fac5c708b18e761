// CD-Text: the titles and performers a disc carries in the lead-in, as READ TOC format 5
// returns them (platform/scsi/cd_text_format.h has the layout of the packs). Only the first
// language block is read, and only in ISO 8859-1 or ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kCdTextEntries = 100;  // 0 the disc, 1..99 its tracks

struct TCdText {
  // UTF-8, by the disc's own track numbers; entry 0 is the disc's. Empty where it has none.
  std::string Titles[kCdTextEntries];
  std::string Performers[kCdTextEntries];
};

// Decodes a whole reply of Length bytes, its header included. False, with every text empty,
// when the reply cannot be trusted or holds nothing to show: shorter than its header claims or
// not made of whole packs, any pack's CRC wrong (one damaged pack can shift every text after
// it onto the wrong track), no title or performer in block 0, or block 0 in a double-byte or
// another character code. Control characters are left out of the texts.
bool DecodeCdText(const uint8_t* Reply, std::size_t Length, TCdText& Text);
