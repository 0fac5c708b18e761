// CD-Text: the titles and performers a disc carries in the lead-in, as READ TOC format 5
// returns them (platform/scsi/cd_text_format.h has the layout of the packs). A disc holds up
// to eight blocks, each in a language and a character code of its own: ISO 8859-1, ASCII
// (ISO 646) or MS-JIS (Microsoft's Shift-JIS, in double-byte packs). Each text is taken from
// block 0, or where block 0 has none from the first later block that has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kCdTextEntries = 100;  // 0 the disc, 1..99 its tracks

struct TCdText {
  // UTF-8, by the disc's own track numbers; entry 0 is the disc's. Empty where it has none.
  std::string Titles[kCdTextEntries];
  std::string Performers[kCdTextEntries];
  // Block 0's language (the EBU code of its block size information: 0x09 English, 0x69
  // Japanese) and character code (0x00 ISO 8859-1, 0x01 ASCII, 0x80 MS-JIS); 0 for a block
  // without size information, which is read as ISO 8859-1.
  uint8_t Language = 0;
  uint8_t CharacterCode = 0;
};

// Decodes a whole reply of Length bytes, its header included. False, with every text empty,
// when the reply cannot be trusted or holds nothing to show: shorter than its header claims or
// not made of whole packs, any pack's CRC wrong (one damaged pack can shift every text after
// it onto the wrong track), no title or performer in a block that can be read, or block 0
// unreadable: in a character code other than those above, or in double-byte packs for a
// single-byte code (or the other way round). A block other than 0 that cannot be read is left
// out. Control characters are left out of the texts; a byte sequence that the block's code
// does not have becomes U+FFFD.
bool DecodeCdText(const uint8_t* Reply, std::size_t Length, TCdText& Text);
