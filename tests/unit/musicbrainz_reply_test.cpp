// The MusicBrainz reply for a disc ID read as outside input: the release whose medium carries
// the disc, the order among several that do, and replies that name no usable release.
#include "metadata/musicbrainz_reply.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/musicbrainz_json.h"

namespace {

// The one disc that each reply is made for and each parse asks about, so two releases in a test
// differ only in what that test changes.
TDiscId Disc() {
  return ExampleDisc();
}

TEST(MusicBrainzReplyTest, TheReleaseWithItsTracksAndCredits) {
  TMadeUpRelease release = ReleaseFor(Disc());
  release.TrackTitles = {"One", "Two & Three", "Four", "Five"};
  const auto titles = ParseDiscIdReply(DiscIdReply({release}, Disc()), Disc());
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->ReleaseId, release.Id);
  EXPECT_EQ(titles->Album, "Made-up Album");
  EXPECT_EQ(titles->AlbumArtist, "Made-up Band");
  EXPECT_TRUE(titles->FrontCover);
  ASSERT_EQ(titles->Tracks.size(), 4u);
  // Tracks are counted from 0, so this is the second title. Its ampersand comes through the JSON
  // as plain text, and the credit is the same name as the album's artist.
  EXPECT_EQ(titles->Tracks[1], (TTrackCredit{"Two & Three", "Made-up Band"}));
}

// The release's date when it is in a date's form, and the position of the disc's medium when
// it is a whole number from 1 to 999.
TEST(MusicBrainzReplyTest, DateAndDiscNumber) {
  // Position is a QJsonValue so that a case can send a fraction, a text or null as well as a whole
  // number. An empty KeptDate and a DiscNumber of 0 stand for a value that was refused.
  struct TCase {
    const char* Date;
    QJsonValue Position;
    const char* KeptDate;
    int32_t DiscNumber;
  };
  // Date and position are judged apart: "2006" stays beside a position of 1.5, which gives 0. The
  // cases 999 and 1000 lie on either side of the upper bound, "2006-1-30" fails for its one-digit
  // month, and the text "2" is not turned into a number.
  const TCase cases[] = {
      {"2006-01-30", 2, "2006-01-30", 2},
      {"2006-01", 1, "2006-01", 1},
      {"2006", 999, "2006", 999},
      {"30.01.2006", 1000, "", 0},
      {"", 0, "", 0},
      {"2006-1-30", -1, "", 0},
      {"2006", 1.5, "2006", 0},
      {"2006", "2", "2006", 0},
      {"2006", QJsonValue(), "2006", 0},
  };
  for (const TCase& c : cases) {
    TMadeUpRelease release = ReleaseFor(Disc());
    release.Date = c.Date;
    release.MediumPosition = c.Position;
    const auto titles = ParseDiscIdReply(DiscIdReply({release}, Disc()), Disc());
    // A bad date or position costs only that value, never the whole release, so even the case with
    // both wrong has to give titles.
    ASSERT_TRUE(titles) << c.Date;
    EXPECT_EQ(titles->Date, c.KeptDate) << c.Date;
    EXPECT_EQ(titles->DiscNumber, c.DiscNumber) << c.Position.toVariant().toString().toStdString();
  }
}

// Joint credits keep their join phrases; control characters go; long texts are cut.
TEST(MusicBrainzReplyTest, TextsAreCleanedAndCut) {
  QJsonObject release = ReleaseJson(ReleaseFor(Disc()), Disc());
  // Only the escape character and the line end are dropped; the printable "[31m" between them
  // stays. That leaves 12 characters and 1000 times "x", 1012 in all, which is over the limit, so
  // the album's size below is exactly kMaxTitleLength.
  release["title"] = QString("Bad\x1b[31mTitle\n") + QString(1000, 'x');
  // Each join phrase follows its own name: "A", " & ", "B" and an empty phrase give "A & B".
  release["artist-credit"] = QJsonArray{QJsonObject{{"name", "A"}, {"joinphrase", " & "}},
                                        QJsonObject{{"name", "B"}, {"joinphrase", ""}}};
  const QByteArray reply = QJsonDocument(QJsonObject{{"releases", QJsonArray{release}}}).toJson();
  const auto titles = ParseDiscIdReply(reply, Disc());
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->Album.substr(0, 12), "Bad[31mTitle");
  EXPECT_EQ(titles->Album.size(), static_cast<std::size_t>(kMaxTitleLength));
  EXPECT_EQ(titles->AlbumArtist, "A & B");
}

// The releases come from a function, so a case's reply is built when its test runs and not when
// the table of cases is set up.
struct ChoiceCase {
  const char* name;
  std::function<std::vector<TMadeUpRelease>()> releases;
  const char* chosen;  // the release ID, or "" for none
};

// Change runs after the ID is set and can alter any field of the release. The check is needed
// because calling an empty std::function throws.
TMadeUpRelease Release(const char* Id, std::function<void(TMadeUpRelease&)> Change = {}) {
  TMadeUpRelease release = ReleaseFor(Disc());
  release.Id = Id;
  if (Change) Change(release);
  return release;
}

// kA is the lower ID, and in the cases that expect kB it also comes first in the reply. If the
// rule under test were lost, both the ID and the reply's order would favour kA, so the case would
// fail instead of passing by luck.
constexpr char kA[] = "aaaaaaaa-0000-4000-8000-000000000000";
constexpr char kB[] = "bbbbbbbb-0000-4000-8000-000000000000";

class ReleaseChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReleaseChoice, PicksTheRightRelease) {
  const auto titles = ParseDiscIdReply(DiscIdReply(GetParam().releases(), Disc()), Disc());
  // An empty choice means that no titles may come back at all, either because the reply lists no
  // release or because the only one has an ID that is not a UUID.
  if (std::string(GetParam().chosen).empty()) {
    EXPECT_FALSE(titles);
  } else {
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->ReleaseId, GetParam().chosen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReleaseChoice,
    testing::Values(
        ChoiceCase{"OtherTrackCountLoses",
                   [] {
                     // One title fewer than the disc has tracks, while the disc ID still matches:
                     // the ID alone is not enough.
                     return std::vector{Release(kA, [](auto& r) { r.TrackTitles.pop_back(); }),
                                        Release(kB)};
                   },
                   kB},
        ChoiceCase{"OtherDiscLoses",
                   [] {
                     return std::vector{Release(kA,
                                                [](auto& r) {
                                                  // The ID and an offset both have to change. With
                                                  // another ID alone the medium would still carry the
                                                  // disc by its offsets, as SameOffsetsCarryTheDisc
                                                  // shows.
                                                  r.DiscId = "otherDiscId_________________";
                                                  r.Offsets[2] += 1;
                                                }),
                                        Release(kB)};
                   },
                   kB},
        // A medium without the disc's ID but with its offsets and length carries it.
        ChoiceCase{"SameOffsetsCarryTheDisc",
                   [] {
                     return std::vector{
                         Release(kA, [](auto& r) { r.DiscId = "otherDiscId_________________"; })};
                   },
                   kA},
        ChoiceCase{
            "FrontCoverFirst",
            [] {
              // Status and date are alike in both releases, so only the missing cover can put kA
              // behind.
              return std::vector{Release(kA, [](auto& r) { r.FrontCover = false; }), Release(kB)};
            },
            kB},
        ChoiceCase{
            "OfficialNext",
            [] {
              return std::vector{Release(kA, [](auto& r) { r.Status = "Bootleg"; }), Release(kB)};
            },
            kB},
        ChoiceCase{"EarliestDateNext",
                   [] {
                     // The earlier date wins although it is the more exact one and stands second
                     // in the reply.
                     return std::vector{Release(kA, [](auto& r) { r.Date = "2005"; }),
                                        Release(kB, [](auto& r) { r.Date = "1999-05-01"; })};
                   },
                   kB},
        // A year alone comes after a full date of that year, which text order would not say.
        ChoiceCase{"FullDateBeforeItsYearAlone",
                   [] {
                     return std::vector{Release(kA, [](auto& r) { r.Date = "2006"; }),
                                        Release(kB, [](auto& r) { r.Date = "2006-01-30"; })};
                   },
                   kB},
        ChoiceCase{"FullDateBeforeItsMonthAlone",
                   [] {
                     // The same rule one step finer: as text, "2006-01" is the start of
                     // "2006-01-30" and would sort before it.
                     return std::vector{Release(kA, [](auto& r) { r.Date = "2006-01"; }),
                                        Release(kB, [](auto& r) { r.Date = "2006-01-30"; })};
                   },
                   kB},
        ChoiceCase{"DateInNoFormCountsAsNone",
                   [] {
                     // Compared as plain text, "0000 (unknown)" would come before any real year
                     // and win. It has to be dropped as a date first, and then it loses to the
                     // release that has one.
                     return std::vector{Release(kA, [](auto& r) { r.Date = "0000 (unknown)"; }),
                                        Release(kB, [](auto& r) { r.Date = "2021-12-24"; })};
                   },
                   kB},
        ChoiceCase{"NoDateLast",
                   [] {
                     // An empty text also sorts before every other, so a missing date needs a rule
                     // of its own to come last.
                     return std::vector{Release(kA, [](auto& r) { r.Date = ""; }),
                                        Release(kB, [](auto& r) { r.Date = "2020"; })};
                   },
                   kB},
        // Alike in all the rest: the lower release ID, whatever the reply's order.
        ChoiceCase{"LowerIdLast",
                   [] {
                     // kB stands first here, so taking the first of two equals would give the
                     // wrong release.
                     return std::vector{Release(kB), Release(kA)};
                   },
                   kA},
        ChoiceCase{"ReleaseIdNotAUuid", [] { return std::vector{Release("../../etc/passwd")}; },
                   ""},
        ChoiceCase{"NoRelease", [] { return std::vector<TMadeUpRelease>{}; }, ""}),
    [](const auto& param) { return std::string(param.param.name); });

struct MalformedCase {
  const char* name;
  QByteArray reply;
};

class MalformedReply : public testing::TestWithParam<MalformedCase> {};

// The result has to be empty for each of these replies. An exception out of the parser would fail
// the test as well.
TEST_P(MalformedReply, NamesNoRelease) {
  EXPECT_FALSE(ParseDiscIdReply(GetParam().reply, Disc()));
}

// The whole reply would name a release, so the cut through its middle is the only reason for it to
// fail.
QByteArray Truncated() {
  const QByteArray whole = DiscIdReply({ReleaseFor(Disc())}, Disc());
  return whole.left(whole.size() / 2);
}

QByteArray WithoutMedia() {
  QJsonObject release = ReleaseJson(ReleaseFor(Disc()), Disc());
  // The rest of the release stays good, but without media there is nothing to match the disc
  // against.
  release.remove("media");
  return QJsonDocument(QJsonObject{{"releases", QJsonArray{release}}}).toJson();
}

QByteArray WrongTypes() {
  QJsonObject release = ReleaseJson(ReleaseFor(Disc()), Disc());
  // Wrong types at every level: a text in place of the media list, a number as the release ID, a
  // number and a text among the media, a number in place of the tracks, and a bare number among
  // the releases.
  release["media"] = "none";
  QJsonObject odd{{"id", 5}, {"media", QJsonArray{7, "x", QJsonObject{{"tracks", 3}}}}};
  return QJsonDocument(QJsonObject{{"releases", QJsonArray{release, odd, 12}}}).toJson();
}

// DeepNesting opens 100000 arrays and closes none. A parser that went one call deeper for each,
// without a limit, could run out of stack.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedReply,
    testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"NotJson", "<html>503</html>"},
                    MalformedCase{"Truncated", Truncated()}, MalformedCase{"AnArray", "[1, 2, 3]"},
                    MalformedCase{"ReleasesNotAList", R"({"releases": {"id": 1}})"},
                    MalformedCase{"WrongTypes", WrongTypes()},
                    MalformedCase{"ReleaseWithoutMedia", WithoutMedia()},
                    MalformedCase{"DeepNesting", QByteArray(100000, '[')}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
