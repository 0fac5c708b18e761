/*
 * Builds CD-Text packs and whole replies in memory. TestPack lays out the 18 bytes and finishes
 * them through TestPackSetCrc, and TestCdTextReply joins finished packs behind a 4-byte header.
 * Storing and checking share TestCrc16 and the same inverted, high-byte-first form, so what one
 * writes the other accepts.
 */
#include "tests/support/cd_text_packs.h"

#include <algorithm>
#include <stdexcept>

uint16_t TestCrc16(const uint8_t* data, std::size_t length) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      // The bit about to be shifted out is compared with the next data bit; the polynomial is
      // applied only when they differ.
      const bool top = ((crc >> 15) & 1) != ((data[i] >> bit) & 1u);
      crc = (crc << 1) & 0xFFFF;
      if (top) crc ^= 0x1021;
    }
  }
  return static_cast<uint16_t>(crc);
}

bool TestPackCrcHolds(const uint8_t* pack) {
  const uint16_t stored = static_cast<uint16_t>((pack[16] << 8) | pack[17]);
  return stored == static_cast<uint16_t>(~TestCrc16(pack, 16));
}

void TestPackSetCrc(uint8_t* pack) {
  const uint16_t crc = static_cast<uint16_t>(~TestCrc16(pack, 16));
  pack[16] = static_cast<uint8_t>(crc >> 8);
  pack[17] = static_cast<uint8_t>(crc);
}

std::vector<uint8_t> TestPack(uint8_t type, uint8_t track, uint8_t sequence, uint8_t block,
                              std::string_view text) {
  if (text.size() != 12) throw std::invalid_argument("a pack holds 12 text bytes");
  std::vector<uint8_t> pack(18, 0);
  pack[0] = type;
  pack[1] = track;
  pack[2] = sequence;
  pack[3] = block;
  std::copy(text.begin(), text.end(), pack.begin() + 4);
  TestPackSetCrc(pack.data());
  return pack;
}

std::vector<uint8_t> TestCdTextReply(const std::vector<std::vector<uint8_t>>& packs) {
  std::vector<uint8_t> reply(4 + 18 * packs.size(), 0);
  for (std::size_t i = 0; i < packs.size(); ++i)
    std::copy(packs[i].begin(), packs[i].end(), reply.begin() + 4 + 18 * i);
  // The length leaves out its own two bytes: two packs make a 40-byte reply, and the field holds
  // 38.
  const std::size_t length = reply.size() - 2;
  reply[0] = static_cast<uint8_t>(length >> 8);
  reply[1] = static_cast<uint8_t>(length);
  return reply;
}
