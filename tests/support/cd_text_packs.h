// CD-Text packs made by the tests themselves, with a CRC of their own, so that a test never
// checks the player's CRC against itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// CRC-16 with polynomial 0x1021 and initial value 0, most significant bit first.
uint16_t TestCrc16(const uint8_t* data, std::size_t length);

// True when the pack's bytes 16..17 hold the inverted CRC of its first 16 bytes.
bool TestPackCrcHolds(const uint8_t* pack);

// One pack: type, track byte, sequence number, block byte (block in bits 6..4, character
// position in bits 3..0), exactly 12 text bytes, and the CRC stored inverted.
std::vector<uint8_t> TestPack(uint8_t type, uint8_t track, uint8_t sequence, uint8_t block,
                              std::string_view text);
// Stores the CRC of a pack whose first 16 bytes a test changed.
void TestPackSetCrc(uint8_t* pack);

// The READ TOC format 5 reply: the header with its data length, then the packs.
std::vector<uint8_t> TestCdTextReply(const std::vector<std::vector<uint8_t>>& packs);
