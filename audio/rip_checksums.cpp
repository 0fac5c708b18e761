/*
 * Folds a track's bytes, handed over in order block by block, into a running CRC32 and two
 * position-weighted sums, with position_ carrying the sample count between calls.
 */
#include "audio/rip_checksums.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

// For the first track from_ is 2940, so positions 1 to 2939 add nothing to the sums; the CRC
// ignores these bounds.
TTrackChecksums::TTrackChecksums(int64_t Samples, bool First, bool Last)
    : samples_(Samples),
      from_(First ? kSkippedAtStart + 1 : 1),
      to_(Last ? Samples - kSkippedAtEnd : Samples) {}

void TTrackChecksums::Add(const void* Data, int64_t Bytes) {
  const auto* bytes = static_cast<const uint8_t*>(Data);
  for (int64_t i = 0; i < Bytes; ++i)
    crc_ = kCrcTable[(crc_ ^ bytes[i]) & 0xFF] ^ (crc_ >> 8);
  for (int64_t i = 0; i + 4 <= Bytes; i += 4) {
    ++position_;
    if (position_ < from_ || position_ > to_ || position_ > samples_) continue;
    uint32_t sample;
    std::memcpy(&sample, bytes + i, 4);  // left in the low half, right in the high
    // Widened to 64 bits to keep the high half: sample 0x80000000 at position 2 adds 0 to v1_ but
    // 1 to v2_.
    const uint64_t product = uint64_t{sample} * static_cast<uint64_t>(position_);
    v1_ += static_cast<uint32_t>(product);
    v2_ += static_cast<uint32_t>(product) + static_cast<uint32_t>(product >> 32);
  }
}
