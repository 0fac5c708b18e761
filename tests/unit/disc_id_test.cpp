// The MusicBrainz disc ID of a table of contents: real discs with the IDs the service publishes
// (the example of its documentation, a mixed-mode disc, enhanced CDs, 99 tracks), discs with a
// data track after the audio or a first track other than 1, and tables that make no disc ID. Each
// ID is checked against the service's algorithm written out here (SHA-1 of the first and last
// track, the lead-out and 99 offsets in hexadecimal, in base64 with ".", "_" and "-").
#include "cdrom/disc_id.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <string>
#include <vector>

namespace {

std::string ServiceDiscId(int first, int last, int32_t leadOut,
                          const std::vector<int32_t>& offsets) {
  QByteArray text = QByteArray::number(first, 16).rightJustified(2, '0').toUpper() +
                    QByteArray::number(last, 16).rightJustified(2, '0').toUpper();
  for (int i = 0; i < 100; ++i) {
    int32_t value = 0;
    if (i == 0) value = leadOut;
    if (i >= first && i <= last) value = offsets[static_cast<std::size_t>(i - first)];
    text += QByteArray::number(value, 16).rightJustified(8, '0').toUpper();
  }
  QByteArray id = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64();
  return id.replace('+', '.').replace('/', '_').replace('=', '-').toStdString();
}

struct TocLine {
  int number;  // 0xAA for the lead-out
  uint32_t address;
  bool data = false;
};

TTocData Toc(const std::vector<TocLine>& lines) {
  TTocData toc;
  for (const TocLine& line : lines) {
    TTocEntry& entry = toc.Entries[toc.Count++];
    entry.TrackNumber = static_cast<uint8_t>(line.number);
    entry.Address = line.address;
    entry.DataTrack = line.data;
  }
  toc.FirstTrack = lines.front().number;
  toc.LastTrack = lines[lines.size() - 2].number;
  return toc;
}

TEST(DiscIdTest, ThePublishedExample) {
  // CDTOC 4+96+2D2B+6256+B327+D84A: four tracks, the offsets from 00:00:00, the lead-out last.
  const auto disc = DiscIdOf(Toc({{1, 0x96 - 150},
                                  {2, 0x2D2B - 150},
                                  {3, 0x6256 - 150},
                                  {4, 0xB327 - 150},
                                  {0xAA, 0xD84A - 150}}));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->Id, "nljDXdC8B_pDwbdY1vZJvdrAZI4-");
  EXPECT_EQ(disc->Id, ServiceDiscId(1, 4, 0xD84A, {0x96, 0x2D2B, 0x6256, 0xB327}));
  EXPECT_EQ(disc->Offsets, (std::vector<int32_t>{0x96, 0x2D2B, 0x6256, 0xB327}));
  EXPECT_EQ(disc->LeadOut, 0xD84A);
}

// An enhanced CD: the audio ends 11400 sectors before the data track of the second session.
TEST(DiscIdTest, ADataTrackLastEndsTheAudioASessionGapBeforeIt) {
  const auto disc = DiscIdOf(Toc({{1, 0}, {2, 20000}, {3, 40000, true}, {0xAA, 60000}}));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->Id, ServiceDiscId(1, 2, 40150 - 11400, {150, 20150}));
  EXPECT_EQ(disc->LeadOut, 40150 - 11400);
}

// A data track closer to the audio than a session gap (a single-session image, as the demo
// disc is): the audio ends where the data track starts.
TEST(DiscIdTest, ADataTrackWithoutRoomForASessionGapEndsTheAudioAtItsStart) {
  const auto disc = DiscIdOf(Toc({{1, 0}, {2, 9000}, {3, 15000, true}, {0xAA, 30000}}));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->Id, ServiceDiscId(1, 2, 15150, {150, 9150}));
}

// A table of contents whose first track is not 1: the ID starts from the disc's own number.
TEST(DiscIdTest, AFirstTrackOtherThanOne) {
  const auto disc = DiscIdOf(Toc({{2, 0}, {3, 15000}, {4, 30000}, {0xAA, 50000}}));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->FirstTrack, 2);
  EXPECT_EQ(disc->LastTrack, 4);
  EXPECT_EQ(disc->Id, ServiceDiscId(2, 4, 50150, {150, 15150, 30150}));
}

// Real discs with the IDs the service publishes for them: the offsets (from 00:00:00) and the
// sectors (the end of the audio) as its disc pages and web service list them, turned into the
// table of contents a drive reports. A data track in front of the audio is track 1 of the ID;
// a data track after it starts a session gap after the audio's end.
struct PublishedDisc {
  const char* name;
  const char* id;
  std::vector<int32_t> offsets;
  int32_t sectors;
  bool dataFirst = false;
  bool dataLast = false;
  int firstTrack = 1;
};

TTocData TocOf(const PublishedDisc& disc) {
  std::vector<TocLine> lines;
  int number = disc.firstTrack;
  for (const int32_t offset : disc.offsets) {
    const bool data = disc.dataFirst && lines.empty();
    lines.push_back({number++, static_cast<uint32_t>(offset - 150), data});
  }
  if (disc.dataLast)
    lines.push_back({number, static_cast<uint32_t>(disc.sectors + 11400 - 150), true});
  lines.push_back({0xAA, static_cast<uint32_t>(disc.sectors + (disc.dataLast ? 30000 : 0) - 150)});
  return Toc(lines);
}

class PublishedDiscIds : public testing::TestWithParam<PublishedDisc> {};

TEST_P(PublishedDiscIds, MatchTheService) {
  const PublishedDisc& published = GetParam();
  const auto disc = DiscIdOf(TocOf(published));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->Id, published.id);
  EXPECT_EQ(disc->Offsets, published.offsets);
  EXPECT_EQ(disc->LeadOut, published.sectors);
  EXPECT_EQ(disc->FirstTrack, published.firstTrack);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PublishedDiscIds,
    testing::Values(
        // The service's documentation: its worked example.
        PublishedDisc{"ServiceExample",
                      "nljDXdC8B_pDwbdY1vZJvdrAZI4-",
                      {0x96, 0x2D2B, 0x6256, 0xB327},
                      0xD84A},
        // libdiscid's own test of discid_put.
        PublishedDisc{"LibdiscidTwentyTwoTracks",
                      "xUp1F2NkfP8s8jaeFn_Av3jNEI4-",
                      {150,    9700,   25887,  39297,  53795,  63735,  77517,  94877,
                       107270, 123552, 135522, 148422, 161197, 174790, 192022, 205545,
                       218010, 228700, 239590, 255470, 266932, 288750},
                      303602},
        // python-discid's test disc, "Guano Apes - Don't give Me Names", its data track off.
        PublishedDisc{"FifteenTracks",
                      "TqvKjMu7dMliSfmVEBtrL7sBSno-",
                      {150, 17510, 33275, 45910, 57805, 78310, 94650, 109580, 132010, 149160,
                       165115, 177710, 203325, 215555, 235590},
                      258725},
        // A mixed-mode CD ("Heroes of Might and Magic II"): the game's data track first, 42
        // audio tracks after it.
        PublishedDisc{
            "MixedModeDataFirst",
            "j2wJHXA1xXZj7Wkh_tKm4vLjqBk-",
            {150,    123375, 131930, 140961, 149299, 168189, 177170, 188023, 199274, 208755, 218170,
             227172, 236945, 245838, 255523, 266774, 275152, 284303, 294203, 296001, 296616, 297372,
             301823, 302764, 306951, 307551, 308151, 308751, 313729, 314380, 314980, 315610, 316243,
             316979, 317579, 318179, 318844, 319444, 320064, 320707, 321307, 321907, 327904},
            333596,
            true},
        // Enhanced CDs: the data track of the second session after the audio.
        PublishedDisc{
            "EnhancedTwoTracks", "icmg5lhDisLpCIHbXmBhXUDlN2I-", {150, 23262}, 41329, false, true},
        PublishedDisc{"EnhancedTenTracks",
                      "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-",
                      {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455},
                      270335,
                      false,
                      true},
        // 99 tracks ("Broken", Nine Inch Nails) with a pregap before track 1; tracks 7 to 98
        // are short silent tracks, 302 or 303 sectors apart.
        PublishedDisc{"NinetyNineTracks", "RQ9yuzEHF_fzexjCzj46KcdIaHA-",
                      [] {
                        std::vector<int32_t> offsets{182, 4862, 21867, 43210, 51925, 76015};
                        int32_t at = 94625;
                        for (int track = 7; track <= 98; ++track) {
                          offsets.push_back(at);
                          at += track % 2 == 1 ? 302 : 303;
                        }
                        offsets.push_back(146897);
                        return offsets;
                      }(),
                      169932}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<TocLine> lines;
};

class DiscIdRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(DiscIdRefused, GivesNoDiscId) {
  EXPECT_FALSE(DiscIdOf(Toc(GetParam().lines)));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DiscIdRefused,
    testing::Values(RefusedCase{"DataOnly", {{1, 0, true}, {0xAA, 9000}}},
                    RefusedCase{"DataBetweenAudio",
                                {{1, 0}, {2, 9000, true}, {3, 20000}, {0xAA, 30000}}},
                    RefusedCase{"NumbersWithAGap", {{1, 0}, {3, 9000}, {0xAA, 30000}}},
                    RefusedCase{"FallingAddresses", {{1, 9000}, {2, 100}, {0xAA, 30000}}},
                    RefusedCase{"LeadOutBeforeTheLastTrack", {{1, 0}, {2, 9000}, {0xAA, 8000}}},
                    RefusedCase{"AddressBeyondAnyDisc", {{1, 0}, {0xAA, 0xFFFFFFFF}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
