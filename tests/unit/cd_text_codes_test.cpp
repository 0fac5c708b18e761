// CD-Text in every character code: MS-JIS (Shift-JIS) packs built by hand decode to Unicode
// with their block's language, a second block fills what block 0 leaves out, and the image
// drive's packs carry a sheet's UTF-8 titles (Japanese, Icelandic, typographic quotes) intact.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cdrom/cd_text.h"
#include "platform/emulated/cd_text_packs.h"
#include "platform/emulated/cue_sheet.h"
#include "tests/support/cd_text_packs.h"

using namespace std::string_view_literals;
using Bytes = std::vector<uint8_t>;

namespace {

// Size information of block `block`: character code, first and last track, one language.
std::vector<Bytes> SizeInfo(uint8_t block, uint8_t code, uint8_t first, uint8_t last,
                            uint8_t language, uint8_t sequence) {
  std::string info(36, '\0');
  info[0] = static_cast<char>(code);
  info[1] = static_cast<char>(first);
  info[2] = static_cast<char>(last);
  info[28 + block] = static_cast<char>(language);
  const auto blockByte = static_cast<uint8_t>(block << 4);
  std::vector<Bytes> packs;
  for (uint8_t i = 0; i < 3; ++i) {
    packs.push_back(TestPack(0x8F, i, static_cast<uint8_t>(sequence + i), blockByte,
                             std::string_view(info).substr(12u * i, 12)));
  }
  return packs;
}

TCdText Decoded(const std::vector<Bytes>& packs, bool expectAccepted = true) {
  const Bytes reply = TestCdTextReply(packs);
  TCdText text;
  EXPECT_EQ(DecodeCdText(reply.data(), reply.size(), text), expectAccepted);
  return text;
}

// "ヴォーカル" (vocal) and "ギター" (guitar) in Shift-JIS, double-byte packs (block byte bit 7),
// each text ending with two NULs; the second title's NULs are split by the end of a pack, and
// the pack after still names its track.
TEST(CdTextMsJisTest, DoubleBytePacksDecodeToUnicodeWithTheirLanguage) {
  std::vector<Bytes> packs = {
      TestPack(0x80, 0, 0, 0x80, "\x83\x94\x83\x48\x81\x5B\x83\x4A\x83\x8B\0\0"sv),
      TestPack(0x80, 1, 1, 0x80,
               "\x83\x4D\x83\x5E\x81\x5B"
               "A\x81\x67\x81\x68\0"sv),
      TestPack(0x80, 1, 2, 0x80, "\0\x83\x4D\0\0\0\0\0\0\0\0\0"sv),
  };
  for (Bytes& info : SizeInfo(0, 0x80, 1, 2, 0x69, 3))
    packs.push_back(std::move(info));
  const TCdText text = Decoded(packs);
  EXPECT_EQ(text.Titles[0], "ヴォーカル");
  EXPECT_EQ(text.Titles[1], "ギターA“”");
  EXPECT_EQ(text.Titles[2], "ギ");
  EXPECT_EQ(text.Language, 0x69);
  EXPECT_EQ(text.CharacterCode, 0x80);
}

// Block 0 in English with one title missing, block 1 in Japanese: the missing title comes
// from block 1, the others stay block 0's. The tracks start at 4, as the size info says.
TEST(CdTextMsJisTest, ALaterBlockFillsWhatBlockZeroLeavesOut) {
  std::vector<Bytes> packs = {TestPack(0x80, 0, 0, 0x00, "Disc\0\0Five\0\0"sv)};
  for (Bytes& info : SizeInfo(0, 0x00, 4, 5, 0x09, 1))
    packs.push_back(std::move(info));
  packs.push_back(TestPack(0x80, 0, 0, 0x90, "\x83\x4D\0\0\x83\x5E\0\0\x81\x5B\0\0"sv));
  for (Bytes& info : SizeInfo(1, 0x80, 4, 5, 0x69, 1))
    packs.push_back(std::move(info));
  const TCdText text = Decoded(packs);
  EXPECT_EQ(text.Titles[0], "Disc");
  EXPECT_EQ(text.Titles[4], "タ");
  EXPECT_EQ(text.Titles[5], "Five");
  EXPECT_EQ(text.Titles[1], "");
  EXPECT_EQ(text.Language, 0x09);
}

// A byte pair Shift-JIS does not have becomes U+FFFD; single-byte packs under MS-JIS, or a
// code the decoder does not know, are refused.
TEST(CdTextMsJisTest, BadSequencesAndMismatchedPacks) {
  std::vector<Bytes> packs = {TestPack(0x80, 0, 0, 0x80, "\x83\x94\xFF\xFF\0\0\0\0\0\0\0\0"sv)};
  for (Bytes& info : SizeInfo(0, 0x80, 1, 1, 0x69, 1))
    packs.push_back(std::move(info));
  EXPECT_EQ(Decoded(packs).Titles[0], "ヴ\uFFFD\uFFFD");
  packs[0] = TestPack(0x80, 0, 0, 0x00, "Plain\0\0\0\0\0\0\0"sv);
  Decoded(packs, false);
  std::vector<Bytes> korean = {TestPack(0x80, 0, 0, 0x80, "\xB0\xA1\0\0\0\0\0\0\0\0\0\0"sv)};
  for (Bytes& info : SizeInfo(0, 0x81, 1, 1, 0x65, 1))
    korean.push_back(std::move(info));
  Decoded(korean, false);
}

emulated::CueSheet Sheet(const std::string& text) {
  emulated::CueSheet sheet;
  std::string error;
  EXPECT_TRUE(emulated::ParseCueSheet(text, "/discs/titles.cue", sheet, error)) << error;
  return sheet;
}

TCdText RoundTrip(const emulated::CueSheet& sheet, std::vector<uint8_t>* blocks = nullptr) {
  const std::vector<uint8_t> packs = emulated::BuildCdTextPacks(sheet);
  for (std::size_t at = 0; blocks && at < packs.size(); at += 18) {
    const auto block = static_cast<uint8_t>(packs[at + 3] >> 4 & 7);
    if (blocks->empty() || blocks->back() != block) blocks->push_back(block);
  }
  std::vector<Bytes> split;
  for (std::size_t at = 0; at < packs.size(); at += 18)
    split.emplace_back(packs.begin() + static_cast<std::ptrdiff_t>(at),
                       packs.begin() + static_cast<std::ptrdiff_t>(at + 18));
  return Decoded(split);
}

const std::string kWorldSheet =
    "\xEF\xBB\xBFTITLE \"Ágætis byrjun – “Heima”\"\n"
    "PERFORMER \"Sigur Rós\"\n"
    "FILE d.bin BINARY\n"
    "TRACK 01 AUDIO\nTITLE \"ヴォーカル・オーヴァー\"\nPERFORMER \"椎名林檎\"\nINDEX 01 00:00:00\n"
    "TRACK 02 AUDIO\nTITLE \"Svefn-g-englar\"\nPERFORMER \"Sigur Rós\"\nINDEX 01 00:01:00\n"
    "TRACK 03 AUDIO\nTITLE \"Don’t “Stop”\"\nINDEX 01 00:02:00\n";

// Japanese needs MS-JIS, Icelandic ISO 8859-1; "Don’t “Stop”" has only MS-JIS. Two blocks
// then, and every title comes back intact but the disc's, which neither code carries whole:
// its en dash and quotes become look-alikes in block 0.
TEST(CdTextPacksTest, EveryTitleComesBackInACodeThatCarriesIt) {
  std::vector<uint8_t> blocks;
  const TCdText text = RoundTrip(Sheet(kWorldSheet), &blocks);
  EXPECT_EQ(blocks, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(text.Titles[1], "ヴォーカル・オーヴァー");
  EXPECT_EQ(text.Performers[1], "椎名林檎");
  EXPECT_EQ(text.Titles[2], "Svefn-g-englar");
  EXPECT_EQ(text.Performers[2], "Sigur Rós");
  EXPECT_EQ(text.Titles[3], "Don’t “Stop”");
  EXPECT_EQ(text.Performers[0], "Sigur Rós");
  EXPECT_EQ(text.Titles[0], "Ágætis byrjun - \"Heima\"");
  EXPECT_EQ(text.Language, 0x09);
}

// One code for all: ISO 8859-1 when it carries everything, MS-JIS (Japanese) when only it does.
TEST(CdTextPacksTest, OneBlockInTheCodeThatCarriesEverything) {
  std::vector<uint8_t> blocks;
  TCdText text = RoundTrip(Sheet("TITLE \"Þýðing\"\nFILE d.bin BINARY\nTRACK 01 AUDIO\n"
                                 "TITLE \"Café\"\nINDEX 01 00:00:00\n"),
                           &blocks);
  EXPECT_EQ(blocks, std::vector<uint8_t>{0});
  EXPECT_EQ(text.Titles[0], "Þýðing");
  EXPECT_EQ(text.CharacterCode, 0x00);
  blocks.clear();
  text = RoundTrip(Sheet("TITLE \"林檎の唄 “りんごのうた”\"\nFILE d.bin BINARY\nTRACK 07 AUDIO\n"
                         "TITLE \"Ringo no Uta\"\nINDEX 01 00:00:00\nTRACK 08 AUDIO\n"
                         "TITLE \"Ringo no Uta\"\nINDEX 01 00:01:00\n"),
                   &blocks);
  EXPECT_EQ(blocks, std::vector<uint8_t>{0});
  EXPECT_EQ(text.Titles[0], "林檎の唄 “りんごのうた”");
  EXPECT_EQ(text.Titles[7], "Ringo no Uta");
  EXPECT_EQ(text.Titles[8], "Ringo no Uta");
  EXPECT_EQ(text.CharacterCode, 0x80);
  EXPECT_EQ(text.Language, 0x69);
}

// A sheet saved in Shift-JIS is not UTF-8: each byte that starts no UTF-8 sequence is taken
// as ISO 8859-1, so such a title turns into Latin-1 letters while the UTF-8 in the same line
// stays as it is.
TEST(CdTextPacksTest, BytesThatAreNotUtf8AreLatin1) {
  const TCdText text =
      RoundTrip(Sheet("TITLE \"Caf\xE9 \xC3\xBC \x83\x4D\x83\x5E\"\n"
                      "FILE d.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"));
  EXPECT_EQ(text.Titles[0], "Café ü M^");
}

// Long Japanese titles on 99 tracks are cut, character by character, to fit one block.
TEST(CdTextPacksTest, LongDoubleByteTitlesAreCutToFit) {
  std::string sheet = "FILE d.bin BINARY\n";
  for (int t = 1; t <= 99; ++t) {
    sheet += "TRACK " + std::to_string(t) + " AUDIO\nTITLE \"" + std::to_string(t);
    for (int i = 0; i < 40; ++i)
      sheet += "曲";
    sheet += "\"\nINDEX 01 " + std::string(t < 10 ? "0" : "") + std::to_string(t) + ":00:00\n";
  }
  const std::vector<uint8_t> packs = emulated::BuildCdTextPacks(Sheet(sheet));
  EXPECT_LE(packs.size(), 256u * 18);
  std::vector<Bytes> split;
  for (std::size_t at = 0; at < packs.size(); at += 18)
    split.emplace_back(packs.begin() + static_cast<std::ptrdiff_t>(at),
                       packs.begin() + static_cast<std::ptrdiff_t>(at + 18));
  const TCdText text = Decoded(split);
  EXPECT_EQ(text.Titles[1].substr(0, 4), "1曲");
  EXPECT_EQ(text.Titles[99].substr(0, 5), "99曲");
  EXPECT_EQ(text.Titles[1].find("\uFFFD"), std::string::npos);
}

}  // namespace
