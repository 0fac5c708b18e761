// MODE1 sectors: checked against the code's definitions (ECMA-130 annexes) with arithmetic
// of the test's own, not with the encoder's tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/emulated/cd_sector.h"

using namespace emulated;

namespace {

using Sector = std::array<uint8_t, kFrameBytes>;

// GF(2^8) multiplication modulo x^8 + x^4 + x^3 + x^2 + 1, bit by bit.
uint8_t Multiply(uint8_t a, uint8_t b) {
  unsigned product = 0;
  unsigned shifted = a;
  for (int bit = 0; bit < 8; ++bit) {
    if (b & (1u << bit)) product ^= shifted;
    shifted <<= 1;
    if (shifted & 0x100) shifted ^= 0x11D;
  }
  return static_cast<uint8_t>(product);
}

// A Reed-Solomon code word b[0..n-1] (data then two parity bytes) is valid when both
// syndromes vanish: the plain sum and the sum weighted by alpha^(n-1-i).
bool CodeWordValid(const std::vector<uint8_t>& word) {
  uint8_t sum = 0;
  uint8_t weighted = 0;
  for (uint8_t byte : word) {
    sum ^= byte;
    weighted = static_cast<uint8_t>(Multiply(weighted, 2) ^ byte);
  }
  return sum == 0 && weighted == 0;
}

// The sector from its header on, as 16-bit words: byte (2 * word + half).
const uint8_t* Words(const Sector& sector) {
  return sector.data() + 12;
}

// P: 86 columns of 26 bytes (24 data, 2 parity), running down the word matrix.
std::vector<uint8_t> PWord(const Sector& sector, int column) {
  std::vector<uint8_t> word;
  for (int row = 0; row < 26; ++row)
    word.push_back(Words(sector)[column + 86 * row]);
  return word;
}

// Q: 52 diagonals of 45 bytes (43 data, 2 parity); parity follows at 2236 + diagonal.
std::vector<uint8_t> QWord(const Sector& sector, int diagonal) {
  std::vector<uint8_t> word;
  const int half = diagonal & 1;
  const int start = diagonal >> 1;
  for (int step = 0; step < 43; ++step) {
    const int wordIndex = (start * 43 + step * 44) % 1118;
    word.push_back(Words(sector)[2 * wordIndex + half]);
  }
  word.push_back(Words(sector)[2236 + diagonal]);
  word.push_back(Words(sector)[2236 + 52 + diagonal]);
  return word;
}

uint32_t EdcBitByBit(const uint8_t* data, std::size_t length) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? (crc >> 1) ^ 0xD8018001u : crc >> 1;
  }
  return crc;
}

Sector EncodedSector(int32_t lba, uint32_t seed) {
  Sector sector{};
  for (std::size_t i = 0; i < kMode1UserDataBytes; ++i) {
    seed = seed * 1103515245u + 12345u;
    sector[kMode1UserDataOffset + i] = static_cast<uint8_t>(seed >> 16);
  }
  EncodeMode1Sector(lba, sector.data());
  return sector;
}

TEST(CdSectorTest, SyncHeaderAndZeroField) {
  const Sector sector = EncodedSector(123456, 1);  // disc time 27:28:06
  const std::array<uint8_t, 16> head{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0x00, 0x27, 0x28, 0x06, 0x01};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), sector.begin()));
  EXPECT_TRUE(
      std::all_of(sector.begin() + 2068, sector.begin() + 2076, [](uint8_t b) { return b == 0; }));
}

TEST(CdSectorTest, EdcCoversSyncHeaderAndUserData) {
  for (uint32_t seed : {1u, 2u, 99u}) {
    const Sector sector = EncodedSector(static_cast<int32_t>(seed), seed);
    const uint32_t stored = sector[2064] | sector[2065] << 8 | sector[2066] << 16 |
                            static_cast<uint32_t>(sector[2067]) << 24;
    EXPECT_EQ(stored, EdcBitByBit(sector.data(), 2064));
  }
}

TEST(CdSectorTest, EveryParityCodeWordIsValid) {
  for (uint32_t seed : {7u, 8u}) {
    const Sector sector = EncodedSector(1000, seed);
    for (int column = 0; column < 86; ++column) {
      EXPECT_TRUE(CodeWordValid(PWord(sector, column))) << "P " << column;
    }
    for (int diagonal = 0; diagonal < 52; ++diagonal) {
      EXPECT_TRUE(CodeWordValid(QWord(sector, diagonal))) << "Q " << diagonal;
    }
  }
}

}  // namespace
