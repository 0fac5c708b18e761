#include "cdrom/cd_text.h"

#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"

using namespace scsi;

namespace {

constexpr int kTextKinds = 2;  // titles, performers

int KindOf(uint8_t packType) {
  if (packType == kPackTitle) return 0;
  if (packType == kPackPerformer) return 1;
  return -1;
}

bool CrcHolds(const uint8_t* pack) {
  return BigEndian16(&pack[kCdTextPackCrcAt]) == CdTextPackCrc(pack);
}

// The pack's text bytes, from the track of its first character on: each NUL ends a track's
// text and starts the next one's.
void AppendPackText(const uint8_t* pack, std::string (&texts)[kCdTextEntries]) {
  int track = pack[kPackTrack];
  for (std::size_t i = 0; i < kCdTextPackTextBytes && track < kCdTextEntries; ++i) {
    const uint8_t byte = pack[kPackText + i];
    if (byte == 0) {
      ++track;
    } else {
      texts[track] += static_cast<char>(byte);
    }
  }
}

// ISO 8859-1 into UTF-8, without the control characters of either half.
std::string Utf8FromLatin1(const std::string& latin1) {
  std::string utf8;
  for (const char c : latin1) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) continue;
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

void Resolve(const std::string (&raw)[kCdTextEntries], std::string (&texts)[kCdTextEntries]) {
  for (int track = 0; track < kCdTextEntries; ++track) {
    const bool same = raw[track].size() == 1 && raw[track][0] == kSameAsPrevious;
    if (same) {
      texts[track] = track > 0 ? texts[track - 1] : std::string();
    } else {
      texts[track] = Utf8FromLatin1(raw[track]);
    }
  }
}

}  // namespace

bool DecodeCdText(const uint8_t* Reply, std::size_t Length, TCdText& Text) {
  Text = TCdText{};
  if (Length < kCdTextHeaderBytes) return false;
  // The data length counts the bytes after itself.
  const std::size_t claimed = std::size_t{BigEndian16(Reply)} + 2;
  if (claimed < kCdTextHeaderBytes || claimed > Length ||
      (claimed - kCdTextHeaderBytes) % kCdTextPackBytes != 0) {
    return false;
  }
  const uint8_t* packs = Reply + kCdTextHeaderBytes;
  const std::size_t count = (claimed - kCdTextHeaderBytes) / kCdTextPackBytes;
  for (std::size_t p = 0; p < count; ++p) {
    if (!CrcHolds(&packs[p * kCdTextPackBytes])) return false;
  }
  std::string raw[kTextKinds][kCdTextEntries];
  bool any = false;
  uint8_t characterCode = kCharacterCodeLatin1;  // a disc without size information
  for (std::size_t p = 0; p < count; ++p) {
    const uint8_t* pack = &packs[p * kCdTextPackBytes];
    const bool blockZero = ((pack[kPackBlock] >> kPackBlockShift) & kPackBlockMask) == 0;
    if (!blockZero || (pack[kPackTrack] & kPackExtensionFlag)) continue;
    if (pack[kPackBlock] & kPackDoubleByte) return false;
    if (pack[kPackType] == kPackSizeInfo && pack[kPackTrack] == 0)
      characterCode = pack[kPackText + kSizeInfoCharacterCode];
    const int kind = KindOf(pack[kPackType]);
    if (kind < 0) continue;
    AppendPackText(pack, raw[kind]);
    any = true;
  }
  if (!any || (characterCode != kCharacterCodeLatin1 && characterCode != kCharacterCodeAscii))
    return false;
  Resolve(raw[0], Text.Titles);
  Resolve(raw[1], Text.Performers);
  return true;
}
