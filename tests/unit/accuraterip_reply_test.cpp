// The AccurateRip database's file: taken only whole and only for the disc asked about, and
// each track's verdict over every pressing in it.
#include "metadata/accuraterip_reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TAccurateRipId Id() {
  TAccurateRipId id;
  id.TrackCount = 2;
  id.Id1 = 0x00012345;
  id.Id2 = 0x00abcdef;
  id.FreeDbId = 0x0a0b0c02;
  return id;
}

void Word(QByteArray& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

QByteArray Pressing(const TAccurateRipId& id, std::vector<std::pair<int, uint32_t>> tracks,
                    int count = -1) {
  QByteArray out;
  out += static_cast<char>(count < 0 ? id.TrackCount : count);
  Word(out, id.Id1);
  Word(out, id.Id2);
  Word(out, id.FreeDbId);
  for (const auto& [confidence, crc] : tracks) {
    out += static_cast<char>(confidence);
    Word(out, crc);
    Word(out, 0);
  }
  return out;
}

TEST(AccurateRipReplyTest, EveryPressingIsTriedForEachTrack) {
  const QByteArray reply =
      Pressing(Id(), {{4, 0x11}, {9, 0x22}}) + Pressing(Id(), {{30, 0x10}, {2, 0x23}});
  const auto pressings = ParseAccurateRipReply(reply, Id());
  ASSERT_TRUE(pressings);
  ASSERT_EQ(pressings->size(), 2u);
  struct Case {
    std::size_t track;
    uint32_t v1, v2;
    TAccurateRipVerdict::TKind kind;
    int confidence;
    bool v2Match;
  };
  const Case cases[] = {
      {0, 0x11, 0x99, TAccurateRipVerdict::kAccurate, 4, false},  // first pressing, v1
      {0, 0x98, 0x10, TAccurateRipVerdict::kAccurate, 30, true},  // second pressing, v2
      {1, 0x22, 0x23, TAccurateRipVerdict::kAccurate, 9, false},  // the higher confidence
      {1, 0x55, 0x66, TAccurateRipVerdict::kNotAccurate, 0, false},
      {2, 0x11, 0x22, TAccurateRipVerdict::kNotInDatabase, 0, false},  // no such track
  };
  for (const Case& c : cases) {
    const TAccurateRipVerdict verdict = AccurateRipVerdictOf(*pressings, c.track, c.v1, c.v2);
    EXPECT_EQ(verdict.Kind, c.kind) << c.track << " " << c.v1;
    EXPECT_EQ(verdict.Confidence, c.confidence) << c.track << " " << c.v1;
    EXPECT_EQ(verdict.V2, c.v2Match) << c.track << " " << c.v1;
  }
  // No pressings: not in the database.
  EXPECT_EQ(AccurateRipVerdictOf({}, 0, 1, 2).Kind, TAccurateRipVerdict::kNotInDatabase);
}

TEST(AccurateRipReplyTest, HostileFilesAreRefusedWhole) {
  const QByteArray good = Pressing(Id(), {{4, 0x11}, {9, 0x22}});
  TAccurateRipId other = Id();
  other.Id2 ^= 1;
  QByteArray huge;
  while (huge.size() <= kMaxAccurateRipReply)
    huge += good;
  const std::pair<const char*, QByteArray> cases[] = {
      {"empty", QByteArray()},
      {"cut short", (good + good).left(good.size() * 2 - 1)},
      {"a byte too many", good + 'x'},
      {"another disc", good + Pressing(other, {{1, 1}, {1, 1}})},
      {"another track count", Pressing(Id(), {{1, 1}, {1, 1}, {1, 1}}, 3)},
      {"over the size limit", huge},
  };
  for (const auto& [name, reply] : cases)
    EXPECT_FALSE(ParseAccurateRipReply(reply, Id())) << name;
  EXPECT_TRUE(ParseAccurateRipReply(good, Id()));
}

}  // namespace
