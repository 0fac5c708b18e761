// libFuzzer target for the CD-Text decoder, aware of the packs' structure: the input is cut
// into the first 16 bytes of packs, and each pack gets its CRC, so the decoder gets past the
// CRC check and reads the texts of every block, in single- and double-byte packs and in every
// character code the size information claims. Whatever the packs, every text is valid UTF-8
// without control characters, and a refused reply leaves every text empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cdrom/cd_text.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/text_codes.h"

namespace {

constexpr std::size_t kPackHead = scsi::kCdTextPackCrcAt;  // the bytes a pack's CRC covers
// Eight blocks of 256 packs.
constexpr std::size_t kMostPacks = 8 * 256;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckText(std::string_view text) {
  while (!text.empty()) {
    uint32_t code = 0;
    const std::size_t length = platform::Utf8Sequence(text, code);
    Check(length > 0);
    Check(code >= 0x20 && (code < 0x7F || code > 0x9F));
    text.remove_prefix(length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::size_t packs = std::min(size / kPackHead, kMostPacks);
  std::vector<uint8_t> reply(scsi::kCdTextHeaderBytes + packs * scsi::kCdTextPackBytes);
  scsi::PutBigEndian16(reply.data(), static_cast<uint16_t>(reply.size() - 2));
  for (std::size_t p = 0; p < packs; ++p) {
    uint8_t* pack = &reply[scsi::kCdTextHeaderBytes + p * scsi::kCdTextPackBytes];
    std::copy_n(data + p * kPackHead, kPackHead, pack);
    // Pack types run from 0x80 to 0x8F: the low nibble of the input's byte picks one.
    pack[scsi::kPackType] = static_cast<uint8_t>(0x80 | (pack[scsi::kPackType] & 0x0F));
    scsi::PutBigEndian16(&pack[scsi::kCdTextPackCrcAt], scsi::CdTextPackCrc(pack));
  }
  TCdText text;
  const bool accepted = DecodeCdText(reply.data(), reply.size(), text);
  bool any = false;
  for (int entry = 0; entry < kCdTextEntries; ++entry) {
    CheckText(text.Titles[entry]);
    CheckText(text.Performers[entry]);
    any = any || !text.Titles[entry].empty() || !text.Performers[entry].empty();
  }
  Check(accepted || !any);
  return 0;
}
