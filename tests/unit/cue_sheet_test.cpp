// CUE sheets: what good sheets place on the disc, and the message for each broken one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/cue_image.h"
#include "platform/emulated/cue_sheet.h"
#include "platform/emulated/disc_layout.h"
#include "platform/emulated/msf.h"
#include "tests/support/disc_image.h"

using namespace emulated;

namespace {

// Feeds cue sheet text to ParseCueSheet and hands the parsed sheet, with a list of file sizes in
// bytes, to BuildDiscLayout, so that tracks, extents and lead-out can be checked without image
// files on disk. Tables drive the good sheets, the texts and the broken sheets, and the broken
// ones compare the complete error message. The closing tests go through CueImage::Open instead,
// with files written by TestDiscImage, because a missing file or a folder shows up there.
// Positions count frames from 0, 75 to the second.
constexpr uint64_t kRaw = 2352;

// The start is where INDEX 01 lies on the disc, not INDEX 00. In OneFileThreeTracks, track 2 has
// INDEX 00 at 00:01:00, frame 75, and INDEX 01 at 00:01:10, frame 85, and the row wants 85.
struct TrackWant {
  int number;
  TrackMode mode;
  uint8_t control;
  int32_t startLba;
};

// The sizes belong to the sheet's FILE lines in order. A file's length in frames depends on its
// sector size, so 40 * 2048 bytes of MODE1/2048 add 40 frames, as 40 * 2352 bytes of audio would.
// The lead-out counts silence as well as file frames.
struct GoodCase {
  const char* name;
  const char* text;
  std::vector<uint64_t> fileSizes;
  std::vector<TrackWant> tracks;
  int32_t leadOut;
};

constexpr TrackMode kAudio = TrackMode::kAudio;
constexpr TrackMode kMode1 = TrackMode::kMode1;
constexpr TrackMode kMode2 = TrackMode::kMode2;

// PREGAP and POSTGAP push what follows back without using up file frames: track 2 of the second
// row lies at 20 in the file, plus 5 of postgap and 150 of pregap, which makes 175, and the
// 100-frame file ends at 255. In GapInThePreviousFile, INDEX 01 is frame 0 of two.bin and lands at
// 60, behind the whole of one.bin. FLAGS combine as bits: DCP 0x02 and PRE 0x01 give 0x03, 4CH
// gives 0x08 and SCMS adds nothing.
const GoodCase kGoodCases[] = {
    {"OneFileThreeTracks",
     "FILE \"disc.bin\" BINARY\n"
     "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
     "  TRACK 02 AUDIO\n    INDEX 00 00:01:00\n    INDEX 01 00:01:10\n"
     "  TRACK 03 MODE1/2352\n    INDEX 01 01:00:00\n",
     {4600 * kRaw},
     {{1, kAudio, 0, 0}, {2, kAudio, 0, 85}, {3, kMode1, 0x04, 4500}},
     4600},
    {"PregapAndPostgapAreSilenceOutsideTheFile",
     "FILE disc.bin BINARY\n"
     "TRACK 01 AUDIO\nINDEX 01 00:00:00\nPOSTGAP 00:00:05\n"
     "TRACK 02 MODE2/2352\nPREGAP 00:02:00\nINDEX 01 00:00:20\n",
     {100 * kRaw},
     {{1, kAudio, 0, 0}, {2, kMode2, 0x04, 20 + 5 + 150}},
     100 + 5 + 150},
    {"FileOnEachTrackAndIsoData",
     "FILE \"a b.bin\" MOTOROLA\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
     "FILE \"iso.bin\" BINARY\nTRACK 02 MODE1/2048\nINDEX 01 00:00:00\n",
     {30 * kRaw, 40 * 2048},
     {{1, kAudio, 0, 0}, {2, kMode1, 0x04, 30}},
     70},
    {"GapInThePreviousFile",
     "FILE one.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
     "TRACK 02 AUDIO\nINDEX 00 00:00:50\n"
     "FILE two.bin BINARY\nINDEX 01 00:00:00\n",
     {60 * kRaw, 10 * kRaw},
     {{1, kAudio, 0, 0}, {2, kAudio, 0, 60}},
     70},
    {"FirstTrackFour",
     "FILE d.bin BINARY\nTRACK 04 AUDIO\nINDEX 01 00:00:00\nTRACK 05 AUDIO\nINDEX 01 00:00:30\n",
     {50 * kRaw},
     {{4, kAudio, 0, 0}, {5, kAudio, 0, 30}},
     50},
    {"FlagsGiveControlBits",
     "FILE d.bin BINARY\nTRACK 01 AUDIO\nFLAGS DCP PRE\nINDEX 01 00:00:00\n"
     "TRACK 02 AUDIO\nFLAGS 4CH SCMS\nINDEX 01 00:00:10\n",
     {20 * kRaw},
     {{1, kAudio, 0x03, 0}, {2, kAudio, 0x08, 10}},
     20},
    {"FramesBeforeTheFirstIndexBelongToTrackOne",
     "FILE d.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:02:00\n",
     {200 * kRaw},
     {{1, kAudio, 0, 150}},
     200},
    {"ToleratedCommandsCaseAndLineEnds",
     "\xEF\xBB\xBFREM GENRE \"unclosed\r\nCATALOG 0000000000000\r\nTITLE \"Test\"\r\n"
     "PERFORMER \"Someone\"\r\nSONGWRITER x\r\nCDTEXTFILE \"d.cdt\"\r\n"
     "file \"d.bin\" binary\r\n\r\n  track 01 audio\r\n    isrc ABCDE1234567\r\n"
     "    index 01 0:00:00\r\n  Track 02 Audio\r\n    Index 01 00:00:07",
     {10 * kRaw},
     {{1, kAudio, 0, 0}, {2, kAudio, 0, 7}},
     10},
};

class GoodSheetTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodSheetTest, PlacesTracksOnTheDisc) {
  const GoodCase& c = GetParam();
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(c.text, "/discs/good.cue", sheet, error)) << error;
  DiscLayout layout;
  ASSERT_TRUE(BuildDiscLayout(sheet, c.fileSizes, layout, error)) << error;
  // Must end the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(layout.tracks.size(), c.tracks.size());
  for (std::size_t i = 0; i < c.tracks.size(); ++i) {
    SCOPED_TRACE("track " + std::to_string(i + 1));
    EXPECT_EQ(layout.tracks[i].number, c.tracks[i].number);
    EXPECT_EQ(layout.tracks[i].mode, c.tracks[i].mode);
    EXPECT_EQ(layout.tracks[i].control, c.tracks[i].control);
    EXPECT_EQ(layout.tracks[i].startLba, c.tracks[i].startLba);
  }
  EXPECT_EQ(layout.leadOutLba, c.leadOut);
  // Holds the first frame not yet covered. An extent has to start exactly there, so a gap and an
  // overlap both fail, and the sum at the end has to meet the lead-out, which catches a missing
  // tail.
  int32_t next = 0;
  for (const Extent& extent : layout.extents) {
    EXPECT_EQ(extent.firstLba, next) << "extents must cover the disc without gaps";
    next += extent.frames;
  }
  EXPECT_EQ(next, c.leadOut);
}

// The row's name becomes part of the test's name, so it has to be unique within its table and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sheets, GoodSheetTest, ::testing::ValuesIn(kGoodCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
// returns a value. After a failure the caller still gets a layout, so it should check the number
// of extents before it looks any up.
DiscLayout LayoutOf(const char* text, std::vector<uint64_t> sizes) {
  CueSheet sheet;
  DiscLayout layout;
  std::string error;
  EXPECT_TRUE(ParseCueSheet(text, "/discs/good.cue", sheet, error)) << error;
  EXPECT_TRUE(BuildDiscLayout(sheet, sizes, layout, error)) << error;
  return layout;
}

// The disc comes out as track 1 on frames 0 to 9, silence on 10 to 12, the rest of a.bin on 13 to
// 22 and b.bin on 23 to 27. The frames looked up are one in the middle of an extent, one at the
// start and one at the very end.
TEST(DiscLayoutTest, ExtentsMapFramesToFilesAndSilence) {
  const DiscLayout layout = LayoutOf(
      "FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nPREGAP 00:00:03\n"
      "INDEX 01 00:00:10\nFILE b.bin BINARY\nTRACK 03 MODE1/2352\nINDEX 01 00:00:00\n",
      {20 * kRaw, 5 * kRaw});
  ASSERT_EQ(layout.extents.size(), 4u);
  const Extent& silence = ExtentAt(layout, 11);
  EXPECT_EQ(silence.file, kSilence);
  EXPECT_EQ(silence.firstLba, 10);
  EXPECT_EQ(silence.frames, 3);
  const Extent& second = ExtentAt(layout, 13);
  EXPECT_EQ(second.file, 0);
  // Counts from 0, unlike the number in the sheet: TRACK 02 is 1 here and TRACK 03 is 2.
  EXPECT_EQ(second.track, 1);
  // The offset is within the file, so the three silent frames don't move it: disc frame 13 is file
  // frame 10, at byte 23520.
  EXPECT_EQ(second.byteOffset, 10 * int64_t{kRaw});
  const Extent& third = ExtentAt(layout, 27);
  EXPECT_EQ(third.file, 1);
  EXPECT_EQ(third.track, 2);
  EXPECT_EQ(third.firstLba, 23);
  EXPECT_EQ(third.byteOffset, 0);
}

TEST(CueSheetTest, FilePathsAreRelativeToTheSheetsFolder) {
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(
      ParseCueSheet("FILE \"sub/a.bin\" BINARY\nFILE \"/abs/b.bin\" MOTOROLA\n"
                    "TRACK 01 AUDIO\nINDEX 01 00:00:00\n",
                    "/discs/x/disc.cue", sheet, error))
      << error;
  // The first file is kept although no TRACK follows it before the next FILE.
  ASSERT_EQ(sheet.files.size(), 2u);
  EXPECT_EQ(sheet.files[0].path, "/discs/x/sub/a.bin");
  EXPECT_FALSE(sheet.files[0].bigEndian);
  EXPECT_EQ(sheet.files[1].path, "/abs/b.bin");
  EXPECT_TRUE(sheet.files[1].bigEndian);
  // Lines count from 1. Errors about a file, such as a missing one, point at this line.
  EXPECT_EQ(sheet.files[1].line, 2);
}

// An empty title or performer means that the lines give none or give an empty one. The lines must
// end with a line break, since the test puts FILE and INDEX straight after them.
struct TextCase {
  const char* name;
  std::string lines;  // put before the first TRACK, and again after TRACK 01
  std::string title;
  std::string performer;
};

// Careless quoting never refuses a sheet: a text is what a reader of the line would take.
const TextCase kTextCases[] = {
    {"Quoted", "TITLE \"Velora Demo Disc\"\nPERFORMER \"Velora\"\n", "Velora Demo Disc", "Velora"},
    {"UnquotedWords", "title   Two  Words  \r\nPerformer x\n", "Two  Words", "x"},
    {"UnclosedQuote", "TITLE \"open to the end \nPERFORMER \"\"\n", "open to the end ", ""},
    {"TextAfterTheClosingQuote", "TITLE \"A\" B\nPERFORMER\n", "A", ""},
    {"LaterLineWins", "TITLE one\nTITLE \"two\"\n", "two", ""},
    {"BytesKeptAsWritten", "TITLE \"Caf\xC3\xA9 \x01\xE9\"\n", "Caf\xC3\xA9 \x01\xE9", ""},
    {"LongText", "TITLE \"" + std::string(3000, 'x') + "\"\n", std::string(3000, 'x'), ""},
};

class CueTextTest : public ::testing::TestWithParam<TextCase> {};

// The same lines come twice: before the first TRACK they belong to the disc, and after TRACK 01 to
// that track. An unclosed quote is accepted here and runs to the end of the line, whereas in a
// FILE line it is an error, as the UnclosedQuote row of the broken sheets shows.
TEST_P(CueTextTest, DiscAndTrackTextsAreKept) {
  const TextCase& c = GetParam();
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(ParseCueSheet(c.lines + "FILE d.bin BINARY\nTRACK 01 AUDIO\n" + c.lines +
                                "INDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:00:10\n",
                            "/discs/t.cue", sheet, error))
      << error;
  EXPECT_EQ(sheet.texts.title, c.title);
  EXPECT_EQ(sheet.texts.performer, c.performer);
  EXPECT_EQ(sheet.tracks[0].texts.title, c.title);
  EXPECT_EQ(sheet.tracks[0].texts.performer, c.performer);
  // Track 2 takes over neither the disc's title nor that of the track before it.
  EXPECT_EQ(sheet.tracks[1].texts.title, "") << "track 2 has no TITLE";
}

INSTANTIATE_TEST_SUITE_P(Sheets, CueTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The disc's texts stay the disc's when the tracks have their own.
TEST(CueSheetTest, TrackTextsAreTheTracksOwn) {
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(
      ParseCueSheet("PERFORMER \"Disc\"\nFILE d.bin BINARY\nTRACK 01 AUDIO\n"
                    "PERFORMER \"One\"\nINDEX 01 00:00:00\nTITLE \"First\"\n",
                    "/discs/t.cue", sheet, error))
      << error;
  EXPECT_EQ(sheet.texts.performer, "Disc");
  EXPECT_EQ(sheet.texts.title, "");
  EXPECT_EQ(sheet.tracks[0].texts.performer, "One");
  // This TITLE comes after INDEX 01 and still goes to the track, because a track stays open until
  // the next TRACK line.
  EXPECT_EQ(sheet.tracks[0].texts.title, "First");
}

// CATALOG and ISRC in their forms reach the layout, the disc's and each track's; codes in
// another form, or an ISRC before any TRACK, are left out and never fail the sheet.
TEST(CueSheetTest, CatalogAndIsrcInTheirFormsAreKept) {
  CueSheet sheet;
  std::string error;
  ASSERT_TRUE(
      ParseCueSheet("ISRC GBAYE0601400\nCATALOG \"0724384260927\"\nFILE d.bin BINARY\n"
                    "TRACK 01 AUDIO\nISRC GBAYE0601498\nINDEX 01 00:00:00\n"
                    "TRACK 02 AUDIO\nISRC GBAYE06014\nINDEX 01 00:00:05\n"
                    "TRACK 03 AUDIO\nisrc us7q90000001\nINDEX 01 00:00:07\n",
                    "/discs/c.cue", sheet, error))
      << error;
  DiscLayout layout;
  ASSERT_TRUE(BuildDiscLayout(sheet, {10 * kRaw}, layout, error)) << error;
  // The quotes around the number in the sheet are not part of the value.
  EXPECT_EQ(layout.catalog, "0724384260927");
  ASSERT_EQ(layout.tracks.size(), 3u);
  // The ISRC before the first TRACK is not carried over to track 1, which has its own.
  EXPECT_EQ(layout.tracks[0].isrc, "GBAYE0601498");
  EXPECT_EQ(layout.tracks[1].isrc, "") << "too short";
  EXPECT_EQ(layout.tracks[2].isrc, "") << "lower case";
  // Thirteen zeros have the full length and are dropped all the same; the other two codes are
  // twelve characters long.
  for (const char* catalog :
       {"CATALOG 0000000000000", "CATALOG 072438426092", "CATALOG 07243842609x"}) {
    // The sheet is reused and still holds the catalog number from above on the first round, so the
    // empty result also shows that parsing clears what an earlier call left.
    ASSERT_TRUE(ParseCueSheet(std::string(catalog) + "\nFILE d.bin BINARY\nTRACK 01 AUDIO\n"
                                                     "INDEX 01 00:00:00\n",
                              "/discs/c.cue", sheet, error))
        << error;
    EXPECT_EQ(sheet.catalog, "") << catalog;
  }
}

// The sizes choose the stage that has to fail: with none, ParseCueSheet must refuse the text, and
// with some, it must accept the text and BuildDiscLayout must refuse the sheet. A row for a layout
// error therefore needs at least one size.
struct BadCase {
  const char* name;
  std::string text;
  std::vector<uint64_t> fileSizes;  // for sheets that parse; the layout must fail then
  std::string message;              // after "bad.cue:"
};

const std::string kFile = "FILE d.bin BINARY\n";
const std::string kTrack1 = "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";

std::string NinetyNineTracks() {
  std::string text = kFile;
  for (int t = 1; t <= 99; ++t) {
    text += "TRACK " + std::to_string(t) + " AUDIO\nINDEX 01 " + CueTime(t) + "\n";
  }
  return text;
}

// A missing INDEX 01 is reported at its own TRACK line, not where the next track or the end
// reveals it, and a sheet without tracks at its last line, or at 1 when empty. In LongerThanACd
// the postgap is 449850 frames and the file 10, together 449860. That is below 99:59:74, frame
// 449999, and goes past it only with the 150 frames by which disc time runs ahead of the LBA.
const BadCase kBadCases[] = {
    {"Empty", "", {}, "1: no TRACK in the sheet"},
    {"OnlyComments", "REM a\nREM b\nTITLE \"x\"\n", {}, "3: no TRACK in the sheet"},
    {"UnknownCommand", kFile + kTrack1 + "  GARBAGE 1 2\n", {}, "4: unknown command 'GARBAGE'"},
    {"SecondsOutOfRange",
     kFile + "TRACK 01 AUDIO\nINDEX 01 00:60:00\n",
     {},
     "3: bad time '00:60:00' (expected mm:ss:ff)"},
    {"FramesOutOfRange",
     kFile + "TRACK 01 AUDIO\nINDEX 01 00:00:75\n",
     {},
     "3: bad time '00:00:75' (expected mm:ss:ff)"},
    {"TimeWithoutFrames",
     kFile + "TRACK 01 AUDIO\nINDEX 01 00:00\n",
     {},
     "3: bad time '00:00' (expected mm:ss:ff)"},
    {"TimeNotNumeric",
     kFile + "TRACK 01 AUDIO\nPREGAP 0a:00:00\n",
     {},
     "3: bad time '0a:00:00' (expected mm:ss:ff)"},
    {"FirstTrackNumberTooLarge", kFile + "TRACK 100 AUDIO\n", {}, "2: bad track number '100'"},
    {"NumbersPastNinetyNine",
     kFile + "TRACK 99 AUDIO\nINDEX 01 00:00:00\nTRACK 100 AUDIO\n",
     {},
     "4: more than 99 tracks"},
    {"TrackNumberSkipped",
     kFile + kTrack1 + "TRACK 03 AUDIO\nINDEX 01 00:01:00\n",
     {},
     "4: track number 3 out of order (expected 2)"},
    {"TrackNumberZero", kFile + "TRACK 00 AUDIO\n", {}, "2: bad track number '00'"},
    {"TrackNumberThreeDigits", kFile + "TRACK 001 AUDIO\n", {}, "2: bad track number '001'"},
    {"HundredTracks", NinetyNineTracks() + "TRACK 100 AUDIO\n", {}, "200: more than 99 tracks"},
    {"IndexBeforeTrack", kFile + "INDEX 01 00:00:00\n", {}, "2: INDEX before TRACK"},
    {"TrackBeforeFile", kTrack1, {}, "1: TRACK before FILE"},
    {"MissingIndexOneBeforeNextTrack",
     kFile + "TRACK 01 AUDIO\nINDEX 00 00:00:00\n" + "TRACK 02 AUDIO\n",
     {},
     "2: track 1 has no INDEX 01"},
    {"MissingIndexOneAtTheEnd",
     kFile + kTrack1 + "TRACK 02 AUDIO\n",
     {},
     "4: track 2 has no INDEX 01"},
    {"FirstIndexTwo",
     kFile + "TRACK 01 AUDIO\nINDEX 02 00:00:00\n",
     {},
     "3: the first INDEX of a track must be 00 or 01"},
    {"IndexSkipped",
     kFile + "TRACK 01 AUDIO\nINDEX 00 00:00:00\nINDEX 02 00:00:01\n",
     {},
     "4: INDEX 02 out of order (expected 01)"},
    {"IndexGoesBack",
     kFile + "TRACK 01 AUDIO\nINDEX 01 00:00:09\nTRACK 02 AUDIO\nINDEX 01 00:00:08\n",
     {},
     "5: INDEX lies before the previous INDEX in the file"},
    {"PregapAfterIndex", kFile + kTrack1 + "PREGAP 00:02:00\n", {}, "4: PREGAP after INDEX"},
    {"PostgapBeforeIndexOne",
     kFile + "TRACK 01 AUDIO\nINDEX 00 00:00:00\nPOSTGAP 00:02:00\n",
     {},
     "4: POSTGAP before INDEX 01"},
    {"IndexAfterPostgap",
     kFile + kTrack1 + "POSTGAP 00:02:00\nINDEX 02 00:00:05\n",
     {},
     "5: INDEX after POSTGAP"},
    {"UnknownFlag", kFile + "TRACK 01 AUDIO\nFLAGS DCP LOUD\n", {}, "3: unknown flag 'LOUD'"},
    {"Mp3File",
     "FILE \"a.mp3\" MP3\n" + kTrack1,
     {},
     "1: MP3 files are not supported: 'a.mp3' must be decoded to WAV or FLAC first"},
    {"UnknownFileType",
     "FILE \"a.ogg\" VORBIS\n" + kTrack1,
     {},
     "1: unsupported file type 'VORBIS' (BINARY, MOTOROLA, WAVE or AIFF)"},
    {"FileWithoutType", "FILE \"a.bin\"\n" + kTrack1, {}, "1: FILE needs a file name and a type"},
    {"UnclosedQuote", "FILE \"a.bin BINARY\n" + kTrack1, {}, "1: missing closing quote"},
    {"UnsupportedTrackType", kFile + "TRACK 01 CDG\n", {}, "2: unsupported track type 'CDG'"},
    {"FileNotWholeSectors",
     "REM x\n" + kFile + kTrack1,
     {10 * kRaw + 1},
     "2: '/discs/d.bin' is not a whole number of 2352-byte sectors (23521 bytes)"},
    {"IndexBeyondTheFile",
     kFile + kTrack1 + "TRACK 02 AUDIO\nINDEX 01 00:00:11\n",
     {10 * kRaw},
     "5: INDEX lies beyond the end of '/discs/d.bin'"},
    {"EmptyTrack",
     kFile + kTrack1 + "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
     {10 * kRaw},
     "2: track 1 has no frames"},
    {"EmptyLastTrack",
     kFile + kTrack1 + "TRACK 02 AUDIO\nINDEX 01 00:00:10\n",
     {10 * kRaw},
     "4: track 2 has no frames"},
    {"SectorSizesMixedInOneFile",
     kFile + kTrack1 + "TRACK 02 MODE1/2048\nINDEX 01 00:00:05\n",
     {10 * kRaw},
     "4: track 2 has 2048-byte sectors but shares '/discs/d.bin' with 2352-byte sectors"},
    {"ControlCharactersInACommandAreEscaped",
     kFile + kTrack1 + "\x1b]0;owned\x07 1\n",
     {},
     "4: unknown command '\\x1b]0;owned\\x07'"},
    {"C1ControlInATrackTypeIsEscaped",
     kFile + "TRACK 01 \xC2\x9B"
             "31m\n",
     {},
     "2: unsupported track type '\\xc2\\x9b31m'"},
    {"ControlCharactersInAFileNameAreEscaped",
     "FILE \"d\x1b[2J.bin\" BINARY\n" + kTrack1,
     {10 * kRaw + 1},
     "1: '/discs/d\\x1b[2J.bin' is not a whole number of 2352-byte sectors (23521 bytes)"},
    {"LongerThanACd",
     kFile + kTrack1 + "POSTGAP 99:58:00\n",
     {10 * kRaw},
     "2: the disc is longer than 99:59:74"},
};

class BadSheetTest : public ::testing::TestWithParam<BadCase> {};

// The sheet's path need not exist, as the text is passed in directly; the path serves to build the
// message and the paths of the files.
TEST_P(BadSheetTest, NamesFileAndLine) {
  const BadCase& c = GetParam();
  CueSheet sheet;
  std::string error;
  if (c.fileSizes.empty()) {
    EXPECT_FALSE(ParseCueSheet(c.text, "/discs/bad.cue", sheet, error));
  } else {
    ASSERT_TRUE(ParseCueSheet(c.text, "/discs/bad.cue", sheet, error)) << error;
    DiscLayout layout;
    EXPECT_FALSE(BuildDiscLayout(sheet, c.fileSizes, layout, error));
    // A refused layout must not keep the tracks placed before the error was found.
    EXPECT_TRUE(layout.tracks.empty());
  }
  // Compares the whole message, so a change of wording, line number or escaping in the parser or
  // the layout has to be made in the table too.
  EXPECT_EQ(error, "/discs/bad.cue:" + c.message);
}

INSTANTIATE_TEST_SUITE_P(Sheets, BadSheetTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CueImageTest, MissingBinNamesTheFileLine) {
  // Serves here for its folder, in which a second sheet is written; the image's own sheet is not
  // opened.
  TestDiscImage image({ImageTrack{}});
  const std::string cue = image.WriteFile("other.cue", "REM\nFILE \"gone.bin\" BINARY\n" + kTrack1);
  std::string error;
  EXPECT_EQ(CueImage::Open(cue, error), nullptr);
  EXPECT_EQ(error, cue + ":2: cannot open '" + cue.substr(0, cue.rfind('/')) +
                       "/gone.bin': No such file or directory");
}

TEST(CueImageTest, FolderAsBinAndMissingSheet) {
  TestDiscImage image({ImageTrack{}});
  const std::string folder = image.cuePath().substr(0, image.cuePath().rfind('/'));
  // The dot joined to the sheet's folder names the folder itself. It exists, so the refusal has to
  // come from a check of the kind of file and not from a failed lookup.
  const std::string cue = image.WriteFile("dir.cue", "FILE \".\" BINARY\n" + kTrack1);
  std::string error;
  EXPECT_EQ(CueImage::Open(cue, error), nullptr);
  EXPECT_EQ(error, cue + ":1: cannot open '" + folder + "/.': not a regular file");
  // The error string still holds the first message, which this call has to replace. No line number
  // follows the path this time, since no line was read.
  EXPECT_EQ(CueImage::Open(folder + "/none.cue", error), nullptr);
  EXPECT_EQ(error, folder + "/none.cue: cannot read the cue sheet: No such file or directory");
}

TEST(CueImageTest, ControlCharactersInPathsAreEscaped) {
  TestDiscImage image({ImageTrack{}});
  const std::string folder = image.cuePath().substr(0, image.cuePath().rfind('/'));
  // The control bytes are really in the file's name on disk, and the sheet has to be found under
  // that name. Escaping belongs to the message alone.
  const std::string cue =
      image.WriteFile("a\x1b[2Jb.cue", "FILE \"gone\x07.bin\" BINARY\n" + kTrack1);
  std::string error;
  EXPECT_EQ(CueImage::Open(cue, error), nullptr);
  // Built from the folder and an escaped name, because cue holds the raw byte and would not match
  // the message.
  EXPECT_EQ(error, folder + "/a\\x1b[2Jb.cue:1: cannot open '" + folder +
                       "/gone\\x07.bin': No such file or directory");
  EXPECT_EQ(CueImage::Open(folder + "/\x1b[1mnone.cue", error), nullptr);
  EXPECT_EQ(error,
            folder + "/\\x1b[1mnone.cue: cannot read the cue sheet: No such file or directory");
}

TEST(CueImageTest, OpensAWrittenImage) {
  TestDiscImage image({{false, 40, 0}, {true, 30, 10}});
  std::string error;
  const auto opened = CueImage::Open(image.cuePath(), error);
  ASSERT_NE(opened, nullptr) << error;
  // TrackStart counts tracks from 1 and the layout's list from 0, so both sides mean the second
  // track.
  EXPECT_EQ(opened->layout().tracks[1].startLba, image.TrackStart(2));
  EXPECT_EQ(opened->layout().leadOutLba, image.LeadOut());
  Frame frame;
  // Stops the test if the read fails, since the frame's bytes would then mean nothing in the
  // comparison.
  ASSERT_TRUE(opened->ReadFrame(55, frame.data()));
  EXPECT_EQ(frame, TestDiscImage::ExpectedFrame(55));
}

}  // namespace
