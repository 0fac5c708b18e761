// The status display of the main window: PadTwo, ShowFP's labels in each state, the tips and
// the start-minimized switch.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>

#include "player/pad_two.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "tests/gui/form1_fixture.h"
#include "windows/main/main_window.h"

namespace {

// One zero is added to a text shorter than two characters, not as many as would fill it: an empty
// text gives "0", not "00". Longer texts pass unchanged.
TEST(PadTwo, PutsOneZeroBeforeShortTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "0"}, {"7", "07"}, {"12", "12"}, {"100", "100"}};
  for (const auto& [text, padded] : cases)
    EXPECT_EQ(PadTwo(text), padded) << '"' << text << '"';
}

// The first entry is the program's name, so the switch is looked for in the second. The comparison
// is exact, so a capital or a trailing space fails, and anything after the switch is ignored.
TEST(StartMinimizedSwitch, OnlyExactlyDashSFirst) {
  const std::pair<QStringList, bool> cases[] = {
      {{"velora", "-s"}, true},        {{"velora"}, false},
      {{"velora", "-S"}, false},       {{"velora", "-s "}, false},
      {{"velora", "-x", "-s"}, false}, {{"velora", "-s", "-x"}, true},
  };
  for (const auto& [arguments, minimized] : cases)
    EXPECT_EQ(StartMinimizedSwitch(arguments), minimized) << arguments.join(' ').toStdString();
}

TEST(TipsOfTheDay, TwelveWithTheBuildsAddresses) {
  const QStringList tips = TipsOfTheDay();
  // An assertion that ends the test, because the checks below index up to tips[11].
  ASSERT_EQ(tips.size(), 12);
  // Joined from the build's own constants, so a build with other addresses still passes.
  EXPECT_EQ(tips[7], QString("Any question, you can email to ") + VELORA_SUPPORT_EMAIL +
                         " or visit " + VELORA_HOME_PAGE);
  EXPECT_EQ(
      tips[2],
      "Velora has special \"Vocal cancel\" ,\"Key\" and \"Echo\" functions for Karaok singer");
  EXPECT_EQ(tips[11], "Velora support winamp visual plug-in ");
}

struct DisplayCase {
  const char* name;
  TPlayState state;
  int32_t count;
  int32_t totalSeconds;
  int32_t current;
  int32_t elapsed;
  const char* track;  // the labels after ShowFP; "old" where the label keeps its text
  const char* time;
};

class ShowFPTable : public LoadedForm1Test, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ShowFPTable, SetsTheLabelsByState) {
  const DisplayCase& c = GetParam();
  // Playing needs a stream that plays; the others are set as they are.
  if (c.state == psPlaying) PlayStalled(1);
  // These values come after PlayStalled, which sets the state, the track and the elapsed time
  // itself. The stream then waits for the device, so it does not overwrite ElapsedSeconds before
  // ShowFP reads it.
  PlayState = c.state;
  Tracks.Count = c.count;
  Tracks.TotalSeconds = c.totalSeconds;
  CurrentTrack = c.current;
  ElapsedSeconds = c.elapsed;
  // A marker that ShowFP would not write: a label still reading "old" was left alone, which an
  // empty text could not show as plainly.
  Label(1)->setText("old");
  Label(2)->setText("old");

  Form1->ShowFP();

  EXPECT_EQ(Label(2)->text().toStdString(), c.track);
  // Minutes do not wrap into hours: 6005 seconds are 100 minutes and 5 seconds, shown as 100:05.
  // While playing, 75 elapsed seconds give 01:15, and 0 leaves the label as it was.
  EXPECT_EQ(Label(1)->text().toStdString(), c.time);
}

// clang-format off
const DisplayCase kDisplayCases[] = {
    {"StoppedShowsTheDiscsTime", psStopped, 12, 6005, 3, 7, "00/12", "100:05"},
    {"StoppedShortDisc", psStopped, 3, 65, 1, 0, "00/03", "01:05"},
    {"NoDisc", psNoDisc, 12, 6005, 3, 7, "00/00", "00:00"},
    {"PlayingShowsTrackAndElapsed", psPlaying, 12, 6005, 3, 75, "03/12", "01:15"},
    {"PlayingTenMinutes", psPlaying, 9, 100, 9, 600, "09/09", "10:00"},
    {"FirstSecondKeepsTheTime", psPlaying, 12, 6005, 3, 0, "03/12", "old"},
    {"TrackEndKeepsBoth", psTrackEnd, 12, 6005, 3, 7, "old", "old"},
    {"ReadErrorKeepsBoth", psReadError, 12, 6005, 3, 7, "old", "old"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(States, ShowFPTable, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
