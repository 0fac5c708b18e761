// The MusicBrainz disc ID of a table of contents: the service's published example, discs with
// a data track after or before the audio, and tables that make no disc ID. Each ID is checked
// against the service's algorithm written out here (SHA-1 of the first and last track, the
// lead-out and 99 offsets in hexadecimal, in base64 with ".", "_" and "-").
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

// A data track first: the audio starts at track 2, and the disc ID says so.
TEST(DiscIdTest, AFirstTrackOtherThanOne) {
  const auto disc = DiscIdOf(Toc({{1, 0, true}, {2, 15000}, {3, 30000}, {0xAA, 50000}}));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->FirstTrack, 2);
  EXPECT_EQ(disc->LastTrack, 3);
  EXPECT_EQ(disc->Id, ServiceDiscId(2, 3, 50150, {15150, 30150}));
}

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
