#include "cdrom/cd_text.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/text_codes.h"

using namespace scsi;

namespace {

constexpr int kTextKinds = 2;  // titles, performers
constexpr int kBlocks = 8;

int KindOf(uint8_t packType) {
  if (packType == kPackTitle) return 0;
  if (packType == kPackPerformer) return 1;
  return -1;
}

bool CrcHolds(const uint8_t* pack) {
  return BigEndian16(&pack[kCdTextPackCrcAt]) == CdTextPackCrc(pack);
}

// The iconv name of a character code, and whether its packs are double-byte; nullptr for a
// code the decoder does not read.
struct CharacterCode {
  uint8_t code;
  const char* iconvName;
  bool doubleByte;
};

constexpr CharacterCode kCharacterCodes[] = {
    {kCharacterCodeLatin1, "ISO-8859-1", false},
    {kCharacterCodeAscii, "ASCII", false},
    {kCharacterCodeMsJis, "CP932", true},
};

const CharacterCode* FindCode(uint8_t code) {
  for (const CharacterCode& known : kCharacterCodes) {
    if (known.code == code) return &known;
  }
  return nullptr;
}

// One block's packs as they come: its size information and the raw texts of each kind.
struct RawBlock {
  bool hasText = false;
  bool singleBytePacks = false;
  bool doubleBytePacks = false;
  uint8_t info[kSizeInfoPacks * kCdTextPackTextBytes] = {};
  bool hasInfo = false;
  std::string texts[kTextKinds][kCdTextEntries];
  // A double-byte text whose two NULs were split by a pack's end: the next pack of its kind
  // starts with the second, and its text is that of the track after.
  bool splitEnd[kTextKinds] = {};
  int trackAfterSplit[kTextKinds] = {};
};

// The track whose text follows that of `track`: after the disc's comes the first track's, which
// the size information names (a disc can start at any number).
int NextTrack(const RawBlock& block, int track) {
  const int first = block.hasInfo ? block.info[kSizeInfoFirstTrack] : 1;
  return track == 0 && first >= 1 && first < kCdTextEntries ? first : track + 1;
}

// The pack's text bytes, from the track of its first character on. A NUL ends a track's text
// and starts the next one's; in double-byte packs two NULs do.
void AppendPackText(const uint8_t* pack, bool doubleByte, int kind, RawBlock& block) {
  std::string(&texts)[kCdTextEntries] = block.texts[kind];
  int track = pack[kPackTrack];
  std::size_t i = 0;
  if (block.splitEnd[kind]) {
    block.splitEnd[kind] = false;
    if (doubleByte && pack[kPackText] == 0) {
      i = 1;
      track = std::max(track, block.trackAfterSplit[kind]);
    }
  }
  for (; i < kCdTextPackTextBytes && track < kCdTextEntries; ++i) {
    const uint8_t byte = pack[kPackText + i];
    if (byte != 0) {
      texts[track] += static_cast<char>(byte);
      continue;
    }
    if (doubleByte) {
      if (i + 1 == kCdTextPackTextBytes) {
        block.splitEnd[kind] = true;
        block.trackAfterSplit[kind] = NextTrack(block, track);
      } else if (pack[kPackText + i + 1] == 0) {
        ++i;
      }
    }
    track = NextTrack(block, track);
  }
}

// The decoded text without control characters (C0, DEL, C1).
std::string WithoutControls(std::string_view text) {
  std::string kept;
  while (!text.empty()) {
    uint32_t code = 0;
    const std::size_t length = std::max<std::size_t>(platform::Utf8Sequence(text, code), 1);
    if (code >= 0x20 && (code < 0x7F || code > 0x9F)) kept.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return kept;
}

// A block's texts of one kind in UTF-8, the tab ("the same as the track before", two tabs in
// double-byte packs) resolved.
void Resolve(const std::string (&raw)[kCdTextEntries], const CharacterCode& code,
             std::string (&texts)[kCdTextEntries]) {
  const std::string_view same = code.doubleByte ? "\t\t" : "\t";
  for (int track = 0; track < kCdTextEntries; ++track) {
    if (raw[track] == same) {
      texts[track] = track > 0 ? texts[track - 1] : std::string();
    } else {
      texts[track] = WithoutControls(platform::Utf8From(raw[track], code.iconvName));
    }
  }
}

// The code of a block, or nullptr when its packs cannot be read in it.
const CharacterCode* CodeOf(const RawBlock& block) {
  const CharacterCode* code =
      FindCode(block.hasInfo ? block.info[kSizeInfoCharacterCode] : kCharacterCodeLatin1);
  if (!code || (code->doubleByte ? block.singleBytePacks : block.doubleBytePacks)) return nullptr;
  return code;
}

void FillEmpty(std::string (&texts)[kCdTextEntries], const std::string (&more)[kCdTextEntries]) {
  for (int track = 0; track < kCdTextEntries; ++track) {
    if (texts[track].empty()) texts[track] = more[track];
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
  // The size information, which follows a block's texts, first: it tells how to read them.
  auto blocks = std::make_unique<RawBlock[]>(kBlocks);
  const auto blockOf = [&](const uint8_t* pack) -> RawBlock& {
    return blocks[(pack[kPackBlock] >> kPackBlockShift) & kPackBlockMask];
  };
  for (std::size_t p = 0; p < count; ++p) {
    const uint8_t* pack = &packs[p * kCdTextPackBytes];
    if (pack[kPackType] != kPackSizeInfo || pack[kPackTrack] >= kSizeInfoPacks) continue;
    RawBlock& block = blockOf(pack);
    std::copy_n(&pack[kPackText], kCdTextPackTextBytes,
                &block.info[pack[kPackTrack] * kCdTextPackTextBytes]);
    block.hasInfo = block.hasInfo || pack[kPackTrack] == 0;
  }
  for (std::size_t p = 0; p < count; ++p) {
    const uint8_t* pack = &packs[p * kCdTextPackBytes];
    if (pack[kPackTrack] & kPackExtensionFlag) continue;
    RawBlock& block = blockOf(pack);
    const int kind = KindOf(pack[kPackType]);
    if (kind < 0) continue;
    const bool doubleByte = (pack[kPackBlock] & kPackDoubleByte) != 0;
    (doubleByte ? block.doubleBytePacks : block.singleBytePacks) = true;
    AppendPackText(pack, doubleByte, kind, block);
    block.hasText = true;
  }
  const CharacterCode* first = CodeOf(blocks[0]);
  if (!first) return false;
  bool any = false;
  for (int b = 0; b < kBlocks; ++b) {
    const CharacterCode* code = CodeOf(blocks[b]);
    if (!blocks[b].hasText || !code) continue;
    any = true;
    std::string texts[kTextKinds][kCdTextEntries];
    Resolve(blocks[b].texts[0], *code, texts[0]);
    Resolve(blocks[b].texts[1], *code, texts[1]);
    FillEmpty(Text.Titles, texts[0]);
    FillEmpty(Text.Performers, texts[1]);
  }
  if (!any || !blocks[0].hasText) {
    Text = TCdText{};
    return false;
  }
  if (blocks[0].hasInfo) {
    Text.CharacterCode = first->code;
    Text.Language = blocks[0].info[kSizeInfoLanguage];
  }
  return true;
}
