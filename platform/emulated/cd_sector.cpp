#include "platform/emulated/cd_sector.h"

#include <array>
#include <cstring>

#include "platform/emulated/msf.h"

namespace emulated {
namespace {

constexpr std::size_t kHeaderOffset = 12;
constexpr std::size_t kEdcOffset = kMode1UserDataOffset + kMode1UserDataBytes;  // 2064
constexpr std::size_t kZeroOffset = kEdcOffset + 4;                             // 2068
constexpr std::size_t kParityPOffset = kZeroOffset + 8;                         // 2076
constexpr std::size_t kParityQOffset = kParityPOffset + 172;                    // 2248

// EDC: a CRC-32 with the polynomial x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1, sent
// least significant bit first, without preset or final inversion.
constexpr std::array<uint32_t, 256> MakeEdcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t edc = i;
    for (int bit = 0; bit < 8; ++bit)
      edc = (edc >> 1) ^ ((edc & 1) ? 0xD8018001u : 0u);
    table[i] = edc;
  }
  return table;
}

// GF(2^8) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1: multiplication by alpha, and
// the inverse of (1 + alpha) as a lookup, which turns two running sums into the parity pair.
struct GaloisTables {
  std::array<uint8_t, 256> timesAlpha{};
  std::array<uint8_t, 256> divideByOnePlusAlpha{};
};

constexpr GaloisTables MakeGaloisTables() {
  GaloisTables tables;
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t doubled = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
    tables.timesAlpha[i] = static_cast<uint8_t>(doubled);
    tables.divideByOnePlusAlpha[i ^ doubled] = static_cast<uint8_t>(i);
  }
  return tables;
}

constexpr std::array<uint32_t, 256> kEdcTable = MakeEdcTable();
constexpr GaloisTables kGalois = MakeGaloisTables();

uint8_t Bcd(int value) {
  return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

void WriteSyncAndHeader(int32_t lba, uint8_t* sector) {
  std::memset(sector, 0xFF, kHeaderOffset);
  sector[0] = 0x00;
  sector[11] = 0x00;
  const Msf msf = MsfFromFrames(int64_t{lba} + kMsfLbaOffset);
  sector[kHeaderOffset + 0] = Bcd(msf.minute);
  sector[kHeaderOffset + 1] = Bcd(msf.second);
  sector[kHeaderOffset + 2] = Bcd(msf.frame);
  sector[kHeaderOffset + 3] = 0x01;
}

void WriteEdc(uint8_t* sector) {
  uint32_t edc = 0;
  for (std::size_t i = 0; i < kEdcOffset; ++i)
    edc = (edc >> 8) ^ kEdcTable[(edc ^ sector[i]) & 0xFF];
  for (int i = 0; i < 4; ++i)
    sector[kEdcOffset + i] = static_cast<uint8_t>(edc >> (8 * i));
}

// One family of Reed-Solomon code words over the sector from its header on (the P vectors
// run down the columns of a 24 x 43 matrix of 16-bit words, the Q vectors along its
// diagonals). Each code word of minorCount bytes gets two parity bytes, written majorCount
// bytes apart.
void WriteParity(const uint8_t* data, std::size_t majorCount, std::size_t minorCount,
                 std::size_t majorStep, std::size_t minorStep, uint8_t* parity) {
  const std::size_t size = majorCount * minorCount;
  for (std::size_t major = 0; major < majorCount; ++major) {
    std::size_t index = (major >> 1) * majorStep + (major & 1);
    uint8_t weighted = 0;
    uint8_t sum = 0;
    for (std::size_t minor = 0; minor < minorCount; ++minor) {
      const uint8_t byte = data[index];
      index += minorStep;
      if (index >= size) index -= size;
      weighted = kGalois.timesAlpha[weighted ^ byte];
      sum ^= byte;
    }
    const uint8_t first = kGalois.divideByOnePlusAlpha[kGalois.timesAlpha[weighted] ^ sum];
    parity[major] = first;
    parity[major + majorCount] = first ^ sum;
  }
}

}  // namespace

void EncodeMode1Sector(int32_t lba, uint8_t* sector) {
  WriteSyncAndHeader(lba, sector);
  WriteEdc(sector);
  std::memset(sector + kZeroOffset, 0, 8);
  WriteParity(sector + kHeaderOffset, 86, 24, 2, 86, sector + kParityPOffset);
  WriteParity(sector + kHeaderOffset, 52, 43, 86, 88, sector + kParityQOffset);
}

}  // namespace emulated
