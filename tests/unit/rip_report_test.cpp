// What a rip leaves beside its files: the cue sheet names each file as a WAVE file in the
// disc's order with titles whose quotes cannot end the field, and the disc's catalogue number
// and ISRCs; the log states each track's sums and the database's verdict, the blocks read
// again or with C2 errors and the frames not read.
#include "player/rip_report.h"

#include <gtest/gtest.h>

#include <string>

#include "player/track_table.h"

namespace {

// Prepares a two-track rip in which track 1 has a title, sums and read troubles, and track 2 has
// pre-emphasis, no title and unreadable frames. The report functions read result_ and also the
// globals Tracks and DiscTitles, so both globals are set before each test and cleared after it.
class RipReportTest : public testing::Test {
 protected:
  void SetUp() override {
    Tracks = TTrackTable{};
    Tracks.Count = 2;
    // Entries and TrackTitles are indexed by track number, while result_.Tracks counts from 0: its
    // element 1 is track 2.
    Tracks.Entries[2].PreEmphasis = true;
    DiscTitles = TDiscTitles{};
    // The quotes test two replacements: the cue sheet turns them into apostrophes, the base file
    // name into underscores. The line break in the track title becomes a blank.
    DiscTitles.Title = "Disc \"Quoted\"";
    DiscTitles.TrackTitles[1] = "One\nTwo";
    result_.Status = TRipResult::kDone;
    // Empty means the verdicts below count. Any text here is reported as the reason in their
    // place.
    result_.AccurateRipNotChecked.clear();
    result_.AccurateRipId = "002-00000001-00000002-03000102";
    result_.C2Pointers = true;
    TRipTrack one;
    one.Track = 1;
    one.FileName = "01 - One_Two.flac";
    one.Crc32 = 0xCBF43926;
    one.AccurateRipV1 = 0x1;
    one.AccurateRipV2 = 0x2;
    // Logged as "accurate (confidence 7, v1)", where the false selects v1.
    one.Verdict = {TAccurateRipVerdict::kAccurate, 7, false};
    one.ReReadBlocks = {100, 116};
    // The count is stored apart from the list and printed before it, as in "2: 100 116", so the
    // two must be set to agree.
    one.ReReadCount = 2;
    one.C2Blocks = {116};
    one.C2Count = 1;
    TRipTrack two;
    two.Track = 2;
    two.FileName = "02.flac";
    two.Verdict = {TAccurateRipVerdict::kNotAccurate, 0, false};
    // Three frames from 500 on, which the log shows as the range 500-502.
    NoteUnreadable(two.Unreadable, 500, 3);
    // The list takes copies, so both tracks have to be complete by now.
    result_.Tracks = {one, two};
  }
  void TearDown() override {
    Tracks = TTrackTable{};
    DiscTitles = TDiscTitles{};
  }
  TRipResult result_;
};

TEST_F(RipReportTest, CueSheetNamesEveryFileInOrder) {
  // Compares the whole text, so an added, missing or reordered line fails. Track 2 has no title
  // and therefore no TITLE line.
  EXPECT_EQ(RipCueSheetText(result_),
            "TITLE \"Disc 'Quoted'\"\n"
            "FILE \"01 - One_Two.flac\" WAVE\n"
            "  TRACK 01 AUDIO\n"
            "    TITLE \"One Two\"\n"
            "    INDEX 01 00:00:00\n"
            "FILE \"02.flac\" WAVE\n"
            "  TRACK 02 AUDIO\n"
            "    FLAGS PRE\n"
            "    INDEX 01 00:00:00\n");
}

TEST_F(RipReportTest, CueSheetAndLogCarryTheDiscsCodes) {
  result_.CatalogNumber = "0724384260927";
  result_.Tracks[1].Isrc = "GBAYE0601498";
  const std::string cue = RipCueSheetText(result_);
  // A match at position 0 only: the catalogue number must come first, directly before the title.
  EXPECT_EQ(cue.rfind("CATALOG 0724384260927\nTITLE ", 0), 0u) << cue;
  EXPECT_NE(cue.find("  TRACK 02 AUDIO\n    FLAGS PRE\n    ISRC GBAYE0601498\n    INDEX 01"),
            std::string::npos)
      << cue;
  // The first and last match are the same only if ISRC occurs once, and the check above has
  // already found it under track 2.
  EXPECT_EQ(cue.find("ISRC"), cue.rfind("ISRC")) << "track 1 has none:\n" << cue;
  const std::string log = RipLogText(TRipOptions{}, result_);
  EXPECT_NE(log.find("Media catalogue number: 0724384260927\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Track 2: 02.flac\n  ISRC: GBAYE0601498\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("  ISRC: \n"), std::string::npos) << "track 1 has none:\n" << log;
}

TEST_F(RipReportTest, LogStatesSumsVerdictsAndTroubles) {
  TRipOptions options;
  options.ReadOffset = 6;
  options.Secure = true;
  const std::string log = RipLogText(options, result_);
  // Each line is searched for by itself, so the order in the log is not checked, and one missing
  // line does not hide the others.
  for (const char* line :
       {"Read offset: 6 samples\n", "Secure mode: on, with C2 error pointers\n",
        "AccurateRip disc ID: 002-00000001-00000002-03000102\n", "  CRC32: CBF43926\n",
        "  AccurateRip v1: 00000001\n", "  AccurateRip v2: 00000002\n",
        "  AccurateRip: accurate (confidence 7, v1)\n", "  AccurateRip: not accurate\n",
        "  Blocks read again until two reads agreed (16 frames from each): 2: 100 116\n",
        "  Blocks with C2 errors in a read (16 frames from each): 1: 116\n",
        "  Unreadable frames, silence in the file: 3: 500-502\n",
        "Result: ripped, with unreadable frames as silence; 1 of 2 tracks accurate\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  result_.C2Pointers = false;
  EXPECT_NE(RipLogText(options, result_)
                .find("Secure mode: on, without C2 error pointers (the drive offers none)\n"),
            std::string::npos);
  // The reason wins even though track 1 still has an accurate verdict.
  result_.AccurateRipNotChecked = "lookups are off";
  EXPECT_NE(RipLogText(options, result_).find("  AccurateRip: not checked: lookups are off\n"),
            std::string::npos);
}

// The few words the rip window shows of the verdicts, and the log's result line ends with.
TEST_F(RipReportTest, SummaryCountsAccurateTracksOrSaysWhyNone) {
  using K = TAccurateRipVerdict;
  // One track known to the database is enough for a count, as in "1 of 2". The "not in the
  // database" wording needs both tracks to be missing from it, and a reason for not checking
  // overrides two accurate verdicts.
  const struct {
    K::TKind One, Two;
    const char* NotChecked;
    const char* Summary;
  } cases[] = {
      {K::kAccurate, K::kAccurate, "", "2 of 2 tracks accurate"},
      {K::kAccurate, K::kNotInDatabase, "", "1 of 2 tracks accurate"},
      {K::kNotAccurate, K::kNotAccurate, "", "0 of 2 tracks accurate"},
      {K::kNotInDatabase, K::kNotInDatabase, "", "not in the AccurateRip database"},
      {K::kAccurate, K::kAccurate, "lookups are off", "AccurateRip not checked: lookups are off"},
  };
  for (const auto& c : cases) {
    result_.Tracks[0].Verdict.Kind = c.One;
    result_.Tracks[1].Verdict.Kind = c.Two;
    result_.AccurateRipNotChecked = c.NotChecked;
    EXPECT_EQ(RipAccurateRipSummary(result_), c.Summary);
  }
  // The last case left accurate verdicts and a reason behind, so all three fields are set again
  // before the log is made.
  result_.Tracks[0].Verdict.Kind = K::kNotInDatabase;
  result_.Tracks[1].Verdict.Kind = K::kNotInDatabase;
  result_.AccurateRipNotChecked.clear();
  EXPECT_NE(RipLogText({}, result_).find("; not in the AccurateRip database\n"), std::string::npos);
}

TEST_F(RipReportTest, FilesAreNamedForTheDiscOrDisc) {
  // The name comes from the global DiscTitles and not from result_. An empty title falls back to
  // "disc", so the name is not empty.
  EXPECT_EQ(RipBaseName(), "Disc _Quoted_");
  DiscTitles.Title.clear();
  EXPECT_EQ(RipBaseName(), "disc");
}

}  // namespace
