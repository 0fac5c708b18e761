#include "platform/emulated/cd_text_packs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/text_codes.h"

namespace emulated {

using namespace scsi;
namespace {

// Sequence numbers of one block run from 0 to 255; three of them are the size information's.
constexpr std::size_t kTextPacksInBlock = 256 - kSizeInfoPacks;

// UTF-8 texts by place: the disc's, then each track's in the sheet's order.
using Texts = std::vector<std::string>;

struct TextType {
  uint8_t packType;
  std::string CueTexts::*field;
};

constexpr TextType kTextTypes[] = {
    {kPackTitle, &CueTexts::title},
    {kPackPerformer, &CueTexts::performer},
};

struct BlockCode {
  uint8_t characterCode;
  uint8_t language;
  const char* iconvName;
  bool doubleByte;
};

constexpr BlockCode kLatin1Block{kCharacterCodeLatin1, kLanguageEnglish, "ISO-8859-1", false};
constexpr BlockCode kMsJisBlock{kCharacterCodeMsJis, kLanguageJapanese, "CP932", true};

// A block's texts of each kind, in UTF-8 that its code carries.
struct Block {
  BlockCode code;
  std::vector<std::pair<uint8_t, Texts>> kinds;
};

// A NUL would end the text early and give the rest to the next track.
std::string SheetText(std::string_view sheetText) {
  std::string text = platform::Utf8OrLatin1(sheetText);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; }, ' ');
  return text;
}

bool Carries(const BlockCode& code, const std::string& text) {
  return platform::Utf8To(text, code.iconvName).has_value();
}

// The first `characters` characters of a UTF-8 text.
std::string_view Cut(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
    uint32_t code = 0;
    at += std::max<std::size_t>(platform::Utf8Sequence(text.substr(at), code), 1);
  }
  return text.substr(0, std::min(at, text.size()));
}

// What a text is written as in the block's code: the tab (two in double-byte packs) for a
// text the track before has too (from the second track on: the first after the disc is no
// repetition).
std::string Written(const BlockCode& code, const Texts& texts, std::size_t place,
                    std::size_t longest) {
  const std::string_view text = Cut(texts[place], longest);
  if (place >= 2 && !text.empty() && text == Cut(texts[place - 1], longest))
    return code.doubleByte ? "\t\t" : "\t";
  return platform::Utf8To(text, code.iconvName).value_or(std::string());
}

std::size_t TerminatorBytes(const BlockCode& code) {
  return code.doubleByte ? 2 : 1;
}

std::size_t PacksFor(const Block& block, std::size_t longest) {
  std::size_t packs = 0;
  for (const auto& kind : block.kinds) {
    std::size_t bytes = 0;
    for (std::size_t place = 0; place < kind.second.size(); ++place)
      bytes +=
          Written(block.code, kind.second, place, longest).size() + TerminatorBytes(block.code);
    packs += (bytes + kCdTextPackTextBytes - 1) / kCdTextPackTextBytes;
  }
  return packs;
}

uint8_t* NewPack(std::vector<uint8_t>& packs, uint8_t type, uint8_t track, uint8_t blockByte) {
  packs.resize(packs.size() + kCdTextPackBytes, 0);
  uint8_t* pack = &packs[packs.size() - kCdTextPackBytes];
  pack[kPackType] = type;
  pack[kPackTrack] = track;
  pack[kPackBlock] = blockByte;
  return pack;
}

// The texts one after another, each ending with a NUL (two in double-byte packs), cut into
// packs; each pack names the track of its first character and how many characters of that
// track's text came before.
void AddTextPacks(const Block& block, uint8_t blockNumber, int firstTrack, uint8_t type,
                  const Texts& texts, std::size_t longest, std::vector<uint8_t>& packs) {
  const uint8_t blockBits = static_cast<uint8_t>((blockNumber << kPackBlockShift) |
                                                 (block.code.doubleByte ? kPackDoubleByte : 0));
  const std::size_t characterBytes = TerminatorBytes(block.code);
  uint8_t* pack = nullptr;
  std::size_t filled = kCdTextPackTextBytes;
  for (std::size_t place = 0; place < texts.size(); ++place) {
    std::string text = Written(block.code, texts, place, longest);
    const std::size_t length = text.size();
    text.append(characterBytes, '\0');
    const auto track = static_cast<uint8_t>(place == 0 ? 0 : firstTrack + place - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (filled == kCdTextPackTextBytes) {
        const std::size_t characters = std::min(i, length) / characterBytes;
        const auto position =
            static_cast<uint8_t>(std::min<std::size_t>(characters, kPackPositionMask));
        pack = NewPack(packs, type, track, static_cast<uint8_t>(blockBits | position));
        filled = 0;
      }
      pack[kPackText + filled++] = static_cast<uint8_t>(text[i]);
    }
  }
}

// After a block's text packs, which it counts; every block's size information names the
// language and last sequence number of each block.
void AddSizeInfo(const std::vector<Block>& blocks, const std::vector<std::size_t>& packCounts,
                 uint8_t blockNumber, int firstTrack, int lastTrack, std::vector<uint8_t>& packs,
                 std::size_t blockStart) {
  uint8_t info[kSizeInfoPacks * kCdTextPackTextBytes] = {};
  info[kSizeInfoCharacterCode] = blocks[blockNumber].code.characterCode;
  info[kSizeInfoFirstTrack] = static_cast<uint8_t>(firstTrack);
  info[kSizeInfoLastTrack] = static_cast<uint8_t>(lastTrack);
  for (std::size_t at = blockStart; at < packs.size(); at += kCdTextPackBytes)
    ++info[kSizeInfoPackCounts + (packs[at + kPackType] & 0x0F)];
  info[kSizeInfoPackCounts + (kPackSizeInfo & 0x0F)] = kSizeInfoPacks;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    info[kSizeInfoLastSequence + b] = static_cast<uint8_t>(packCounts[b] + kSizeInfoPacks - 1);
    info[kSizeInfoLanguage + b] = blocks[b].code.language;
  }
  for (std::size_t i = 0; i < kSizeInfoPacks; ++i) {
    uint8_t* pack = NewPack(packs, kPackSizeInfo, static_cast<uint8_t>(i),
                            static_cast<uint8_t>(blockNumber << kPackBlockShift));
    std::copy_n(&info[i * kCdTextPackTextBytes], kCdTextPackTextBytes, pack + kPackText);
  }
}

// The sheet's texts of each kind that has any.
std::vector<std::pair<uint8_t, Texts>> SheetTexts(const CueSheet& sheet) {
  std::vector<std::pair<uint8_t, Texts>> kinds;
  for (const TextType& type : kTextTypes) {
    Texts texts{SheetText(sheet.texts.*type.field)};
    for (const CueTrack& track : sheet.tracks)
      texts.push_back(SheetText(track.texts.*type.field));
    const bool any =
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
    if (any) kinds.emplace_back(type.packType, std::move(texts));
  }
  return kinds;
}

bool CarriesAll(const BlockCode& code, const std::vector<std::pair<uint8_t, Texts>>& kinds) {
  for (const auto& kind : kinds) {
    for (const std::string& text : kind.second) {
      if (!Carries(code, text)) return false;
    }
  }
  return true;
}

// Block 0 in ISO 8859-1 with look-alikes for what neither code carries, block 1 in MS-JIS;
// a text that block 1 carries and block 0 does not is left out of block 0.
std::vector<Block> TwoBlocks(const std::vector<std::pair<uint8_t, Texts>>& kinds) {
  Block latin1{kLatin1Block, kinds};
  Block msJis{kMsJisBlock, kinds};
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    for (std::size_t place = 0; place < kinds[k].second.size(); ++place) {
      const std::string& text = kinds[k].second[place];
      std::string& inLatin1 = latin1.kinds[k].second[place];
      std::string& inMsJis = msJis.kinds[k].second[place];
      if (!Carries(kMsJisBlock, text)) {
        inMsJis.clear();
      } else if (!Carries(kLatin1Block, text)) {
        inLatin1.clear();
      }
      if (!inLatin1.empty() && !Carries(kLatin1Block, text)) {
        const auto lookAlike = platform::Utf8To(text, "ISO-8859-1//TRANSLIT");
        inLatin1 = lookAlike ? platform::Utf8From(*lookAlike, "ISO-8859-1") : std::string("?");
      }
    }
  }
  return {latin1, msJis};
}

// The longest text length at which the block fits, found by halving: the packs needed never
// shrink as texts grow. Even with every text cut to nothing, two kinds of 100 NULs (200 bytes
// in double-byte packs) fill 34 packs, so length 0 always fits.
std::size_t LongestThatFits(const Block& block) {
  if (PacksFor(block, kCdTextLongestText) <= kTextPacksInBlock) return kCdTextLongestText;
  std::size_t fits = 0;
  std::size_t tooLong = kCdTextLongestText;
  while (tooLong - fits > 1) {
    const std::size_t middle = (fits + tooLong) / 2;
    (PacksFor(block, middle) <= kTextPacksInBlock ? fits : tooLong) = middle;
  }
  return fits;
}

}  // namespace

std::vector<uint8_t> BuildCdTextPacks(const CueSheet& sheet) {
  const std::vector<std::pair<uint8_t, Texts>> kinds = SheetTexts(sheet);
  if (kinds.empty()) return {};
  std::vector<Block> blocks;
  if (CarriesAll(kLatin1Block, kinds)) {
    blocks.push_back({kLatin1Block, kinds});
  } else if (CarriesAll(kMsJisBlock, kinds)) {
    blocks.push_back({kMsJisBlock, kinds});
  } else {
    blocks = TwoBlocks(kinds);
  }
  const int firstTrack = sheet.tracks.front().number;
  const int lastTrack = sheet.tracks.back().number;
  std::vector<uint8_t> packs;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> packCounts;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    starts.push_back(packs.size());
    const std::size_t longest = LongestThatFits(blocks[b]);
    for (const auto& [type, texts] : blocks[b].kinds)
      AddTextPacks(blocks[b], static_cast<uint8_t>(b), firstTrack, type, texts, longest, packs);
    packCounts.push_back((packs.size() - starts.back()) / kCdTextPackBytes);
  }
  std::vector<uint8_t> all;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::size_t end = b + 1 < blocks.size() ? starts[b + 1] : packs.size();
    const std::size_t blockStart = all.size();
    all.insert(all.end(), packs.begin() + static_cast<std::ptrdiff_t>(starts[b]),
               packs.begin() + static_cast<std::ptrdiff_t>(end));
    AddSizeInfo(blocks, packCounts, static_cast<uint8_t>(b), firstTrack, lastTrack, all,
                blockStart);
    for (std::size_t at = blockStart, sequence = 0; at < all.size();
         at += kCdTextPackBytes, ++sequence) {
      all[at + kPackSequence] = static_cast<uint8_t>(sequence);
      PutBigEndian16(&all[at + kCdTextPackCrcAt], CdTextPackCrc(&all[at]));
    }
  }
  return all;
}

}  // namespace emulated
