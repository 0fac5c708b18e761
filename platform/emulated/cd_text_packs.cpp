#include "platform/emulated/cd_text_packs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"

namespace emulated {

using namespace scsi;
namespace {

// Sequence numbers of one block run from 0 to 255; three of them are the size information's.
constexpr std::size_t kTextPacksInBlock = 256 - kSizeInfoPacks;

// Latin-1 texts by track number, 0 for the disc.
using Texts = std::vector<std::string>;

struct TextType {
  uint8_t packType;
  std::string CueTexts::*field;
};

constexpr TextType kTextTypes[] = {
    {kPackTitle, &CueTexts::title},
    {kPackPerformer, &CueTexts::performer},
};

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The bytes of a UTF-8 sequence that starts with lead; 0 when no sequence starts so.
std::size_t SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

// The text as ISO 8859-1 when it is UTF-8; nullopt when it is not UTF-8.
std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string latin1;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0 || at + length > text.size()) return std::nullopt;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<uint8_t>(text[at + i]);
      if (!IsContinuation(byte)) return std::nullopt;
      code = (code << 6) | (byte & 0x3F);
    }
    latin1 += code <= 0xFF ? static_cast<char>(code) : '?';
    at += length;
  }
  return latin1;
}

// A NUL would end the text early and give the rest to the next track.
std::string CdTextOf(std::string_view sheetText) {
  std::string text = Utf8ToLatin1(sheetText).value_or(std::string(sheetText));
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; }, ' ');
  return text;
}

Texts TextsOf(const CueSheet& sheet, std::string CueTexts::*field) {
  Texts texts{CdTextOf(sheet.texts.*field)};
  for (const CueTrack& track : sheet.tracks)
    texts.push_back(CdTextOf(track.texts.*field));
  return texts;
}

bool AllEmpty(const Texts& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); });
}

// What a track's text is written as: a tab for a text the track before has too (from track 2
// on: track 1 after the disc is no repetition).
std::string_view Written(const Texts& texts, std::size_t track, std::size_t longest) {
  const std::string_view text = std::string_view(texts[track]).substr(0, longest);
  if (track >= 2 && !text.empty() && text == std::string_view(texts[track - 1]).substr(0, longest))
    return std::string_view(&kSameAsPrevious, 1);
  return text;
}

std::size_t PacksFor(const Texts& texts, std::size_t longest) {
  std::size_t bytes = 0;
  for (std::size_t track = 0; track < texts.size(); ++track)
    bytes += Written(texts, track, longest).size() + 1;
  return (bytes + kCdTextPackTextBytes - 1) / kCdTextPackTextBytes;
}

uint8_t* NewPack(std::vector<uint8_t>& packs, uint8_t type, uint8_t track, uint8_t blockByte) {
  packs.resize(packs.size() + kCdTextPackBytes, 0);
  uint8_t* pack = &packs[packs.size() - kCdTextPackBytes];
  pack[kPackType] = type;
  pack[kPackTrack] = track;
  pack[kPackBlock] = blockByte;
  return pack;
}

// The texts one after another, each ending with a NUL, cut into packs; each pack names the
// track of its first character and how many characters of that track's text came before.
void AddTextPacks(uint8_t type, const Texts& texts, std::size_t longest,
                  std::vector<uint8_t>& packs) {
  uint8_t* pack = nullptr;
  std::size_t filled = kCdTextPackTextBytes;
  for (std::size_t track = 0; track < texts.size(); ++track) {
    const std::string_view text = Written(texts, track, longest);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (filled == kCdTextPackTextBytes) {
        const auto position = static_cast<uint8_t>(std::min<std::size_t>(i, kPackPositionMask));
        pack = NewPack(packs, type, static_cast<uint8_t>(track), position);
        filled = 0;
      }
      pack[kPackText + filled++] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
  }
}

// After the text packs, which it counts.
void AddSizeInfo(int lastTrack, std::vector<uint8_t>& packs) {
  uint8_t info[kSizeInfoPacks * kCdTextPackTextBytes] = {};
  info[kSizeInfoCharacterCode] = kCharacterCodeLatin1;
  info[kSizeInfoFirstTrack] = 1;
  info[kSizeInfoLastTrack] = static_cast<uint8_t>(lastTrack);
  for (std::size_t at = 0; at < packs.size(); at += kCdTextPackBytes)
    ++info[kSizeInfoPackCounts + (packs[at + kPackType] & 0x0F)];
  info[kSizeInfoPackCounts + (kPackSizeInfo & 0x0F)] = kSizeInfoPacks;
  const std::size_t total = packs.size() / kCdTextPackBytes + kSizeInfoPacks;
  info[kSizeInfoLastSequence] = static_cast<uint8_t>(total - 1);
  info[kSizeInfoLanguage] = kLanguageEnglish;
  for (std::size_t i = 0; i < kSizeInfoPacks; ++i) {
    uint8_t* pack = NewPack(packs, kPackSizeInfo, static_cast<uint8_t>(i), 0);
    std::copy_n(&info[i * kCdTextPackTextBytes], kCdTextPackTextBytes, pack + kPackText);
  }
}

}  // namespace

std::vector<uint8_t> BuildCdTextPacks(const CueSheet& sheet) {
  std::vector<std::pair<uint8_t, Texts>> kinds;
  for (const TextType& type : kTextTypes) {
    Texts texts = TextsOf(sheet, type.field);
    if (!AllEmpty(texts)) kinds.emplace_back(type.packType, std::move(texts));
  }
  if (kinds.empty()) return {};
  // Even with every text cut to nothing, two kinds of 100 NULs fill 17 packs: this ends.
  std::size_t longest = kCdTextLongestText;
  const auto packsAt = [&](std::size_t limit) {
    std::size_t count = 0;
    for (const auto& kind : kinds)
      count += PacksFor(kind.second, limit);
    return count;
  };
  while (packsAt(longest) > kTextPacksInBlock)
    --longest;
  std::vector<uint8_t> packs;
  for (const auto& [type, texts] : kinds)
    AddTextPacks(type, texts, longest, packs);
  AddSizeInfo(sheet.tracks.back().number, packs);
  for (std::size_t at = 0, sequence = 0; at < packs.size(); at += kCdTextPackBytes, ++sequence) {
    packs[at + kPackSequence] = static_cast<uint8_t>(sequence);
    PutBigEndian16(&packs[at + kCdTextPackCrcAt], CdTextPackCrc(&packs[at]));
  }
  return packs;
}

}  // namespace emulated
