// CD-Text replies built by hand, pack by pack, with CRCs computed here: which text lands on
// which track, and which replies are refused whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cdrom/cd_text.h"
#include "tests/support/cd_text_packs.h"

using namespace std::string_view_literals;
using Bytes = std::vector<uint8_t>;

namespace {

TEST(CdTextCrcTest, TheTestsCrcIsCrc16Ccitt) {
  const auto check = "123456789"sv;
  EXPECT_EQ(TestCrc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x31C3);
}

Bytes Pack(uint8_t type, uint8_t track, uint8_t sequence, uint8_t block, std::string_view text) {
  return TestPack(type, track, sequence, block, text);
}

Bytes Reply(const std::vector<Bytes>& packs) {
  return TestCdTextReply(packs);
}

// Block size information: character code, tracks 1..3, one language block.
std::vector<Bytes> SizeInfo(uint8_t characterCode, uint8_t firstSequence) {
  std::string info(36, '\0');
  info[0] = static_cast<char>(characterCode);
  info[1] = 1;
  info[2] = 3;
  info[4] = 4;   // title packs
  info[5] = 2;   // performer packs
  info[19] = 3;  // size information packs
  info[20] = static_cast<char>(firstSequence + 2);
  info[28] = 0x09;
  return {Pack(0x8F, 0, firstSequence, 0x00, std::string_view(info).substr(0, 12)),
          Pack(0x8F, 1, firstSequence + 1, 0x00, std::string_view(info).substr(12, 12)),
          Pack(0x8F, 2, firstSequence + 2, 0x00, std::string_view(info).substr(24, 12))};
}

// A disc of three tracks: the disc's title runs over two packs, track 1's title starts in the
// middle of the second pack (at character 12 of the disc title's text) and runs into the
// third, whose track byte therefore names track 1 at character 7; track 3's title ends in a
// pack of its own. Track 3's performer is the tab: the same as track 2's.
std::vector<Bytes> GoodPacks() {
  return {
      Pack(0x80, 0, 0, 0x00, "Velora Demo "sv),
      Pack(0x80, 0, 1, 0x0C, "Disc\0Voice o"sv),
      Pack(0x80, 1, 2, 0x07, "ver\0Tres\0Caf"sv),
      Pack(0x80, 3, 3, 0x03, "\xE9\0\0\0\0\0\0\0\0\0\0\0"sv),
      Pack(0x81, 0, 4, 0x00, "Velora\0Ann\0B"sv),
      Pack(0x81, 2, 5, 0x01, "ob\0\t\0\0\0\0\0\0\0\0"sv),
  };
}

std::vector<Bytes> WithSizeInfo(std::vector<Bytes> packs, uint8_t characterCode = 0x00) {
  for (Bytes& info : SizeInfo(characterCode, static_cast<uint8_t>(packs.size())))
    packs.push_back(std::move(info));
  return packs;
}

TCdText Decoded(const Bytes& reply, bool expectAccepted = true) {
  TCdText text;
  EXPECT_EQ(DecodeCdText(reply.data(), reply.size(), text), expectAccepted);
  return text;
}

void ExpectNoText(const TCdText& text) {
  for (int track = 0; track < kCdTextEntries; ++track) {
    EXPECT_EQ(text.Titles[track], "") << "track " << track;
    EXPECT_EQ(text.Performers[track], "") << "track " << track;
  }
}

TEST(CdTextDecodeTest, TextsRunAcrossPacksOntoTheirTracks) {
  const TCdText text = Decoded(Reply(WithSizeInfo(GoodPacks())));
  EXPECT_EQ(text.Titles[0], "Velora Demo Disc");
  EXPECT_EQ(text.Titles[1], "Voice over");
  EXPECT_EQ(text.Titles[2], "Tres");
  EXPECT_EQ(text.Performers[0], "Velora");
  EXPECT_EQ(text.Performers[1], "Ann");
  EXPECT_EQ(text.Performers[2], "Bob");
}

TEST(CdTextDecodeTest, Latin1BecomesUtf8AndTheTabRepeatsThePreviousTrack) {
  const TCdText text = Decoded(Reply(WithSizeInfo(GoodPacks())));
  EXPECT_EQ(text.Titles[3], "Caf\xC3\xA9");
  EXPECT_EQ(text.Performers[3], "Bob");
  EXPECT_EQ(text.Titles[4], "");
}

// Without the size information the texts are taken as ISO 8859-1; an ASCII disc reads alike.
TEST(CdTextDecodeTest, SizeInformationIsOptionalAndAsciiIsRead) {
  EXPECT_EQ(Decoded(Reply(GoodPacks())).Titles[1], "Voice over");
  EXPECT_EQ(Decoded(Reply(WithSizeInfo(GoodPacks(), 0x01))).Titles[1], "Voice over");
}

// Packs that start at track 2 give the disc and track 1 nothing: each pack names the track of
// its first character.
TEST(CdTextDecodeTest, TextsStartAtTheTrackThePackNames) {
  const TCdText text = Decoded(Reply({Pack(0x80, 2, 0, 0x00, "Second\0Third"sv),
                                      Pack(0x80, 3, 1, 0x05, "!\0\0\0\0\0\0\0\0\0\0\0"sv)}));
  EXPECT_EQ(text.Titles[0], "");
  EXPECT_EQ(text.Titles[1], "");
  EXPECT_EQ(text.Titles[2], "Second");
  EXPECT_EQ(text.Titles[3], "Third!");
}

// A second language block follows the first with texts of its own; only block 0 is read.
TEST(CdTextDecodeTest, OnlyTheFirstBlockIsRead) {
  std::vector<Bytes> packs = GoodPacks();
  packs.push_back(Pack(0x80, 0, 0, 0x10, "Disque\0Voix\0"sv));
  packs.push_back(Pack(0x81, 0, 1, 0x10, "Autre\0\0\0\0\0\0\0"sv));
  const TCdText text = Decoded(Reply(packs));
  EXPECT_EQ(text.Titles[0], "Velora Demo Disc");
  EXPECT_EQ(text.Titles[1], "Voice over");
  EXPECT_EQ(text.Performers[0], "Velora");
}

TEST(CdTextDecodeTest, ControlCharactersAreLeftOut) {
  const TCdText text = Decoded(Reply({Pack(0x80, 0, 0, 0x00,
                                           "A\x1B[2JB\x85"
                                           "C\0\0\0\0"sv)}));
  EXPECT_EQ(text.Titles[0], "A[2JBC");
}

struct RefusedCase {
  const char* name;
  std::function<void(Bytes&)> spoil;  // applied to a good reply with size information
};

// Offsets into the good reply: the header, then 18-byte packs.
constexpr std::size_t PackAt(std::size_t pack) {
  return 4 + 18 * pack;
}

const RefusedCase kRefused[] = {
    {"BadCrcInOnePack", [](Bytes& r) { r[PackAt(5) + 17] ^= 0x01; }},
    {"TextChangedUnderItsCrc", [](Bytes& r) { r[PackAt(2) + 4] = 'w'; }},
    {"BadCrcInTheSizeInformation", [](Bytes& r) { r[PackAt(7) + 16] ^= 0x80; }},
    {"CutShortOfItsLength", [](Bytes& r) { r.resize(r.size() - 18); }},
    {"CutInsideAPack", [](Bytes& r) { r.resize(r.size() - 5); }},
    {"LengthNotWholePacks",
     [](Bytes& r) {
       r.resize(r.size() - 1);
       r[1] = static_cast<uint8_t>(r[1] - 1);
     }},
    {"HeaderOnly",
     [](Bytes& r) {
       r = {0, 2, 0, 0};
     }},
    {"ShorterThanAHeader",
     [](Bytes& r) {
       r = {0, 2};
     }},
    {"DoubleByteCharacters",
     [](Bytes& r) {
       r[PackAt(0) + 3] |= 0x80;
       TestPackSetCrc(&r[PackAt(0)]);
     }},
};

class CdTextRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CdTextRefusedTest, LeavesEveryTextEmpty) {
  Bytes reply = Reply(WithSizeInfo(GoodPacks()));
  GetParam().spoil(reply);
  TCdText text;
  text.Titles[1] = "left from before";
  EXPECT_FALSE(DecodeCdText(reply.data(), reply.size(), text));
  ExpectNoText(text);
}

INSTANTIATE_TEST_SUITE_P(Replies, CdTextRefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

// A disc in a Japanese (MS-JIS) character code, or with texts only in block 1, has no texts
// that can be shown.
TEST(CdTextDecodeTest, OtherCharacterCodesAndNoFirstBlockGiveNothing) {
  ExpectNoText(Decoded(Reply(WithSizeInfo(GoodPacks(), 0x80)), false));
  ExpectNoText(Decoded(Reply({Pack(0x80, 0, 0, 0x10, "Disque\0Voix\0"sv)}), false));
  ExpectNoText(Decoded(Reply(SizeInfo(0x00, 0)), false));
}

}  // namespace
