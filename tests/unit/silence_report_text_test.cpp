// The text that names a recording's silent stretches: times within each track (minutes,
// seconds and frames), frames on no track of the table by their disc address, and what is
// left over once the noted ranges are full.
#include <gtest/gtest.h>

#include <string>

#include "player/player_reset.h"
#include "player/silence_report.h"
#include "settings/settings.h"
#include "tests/support/made_up_tracks.h"

namespace {

TEST(SilenceReportText, EmptyWhenEveryFrameWasRead) {
  EXPECT_EQ(SilencedStretchesText(TUnreadableFrames{}, "a.wav"), "");
}

TEST(SilenceReportText, TimesWithinTheTrackAndFramesOffTheTable) {
  ResetPlayer();
  ResetSettings();
  FillMadeUpTracks(3);  // track 2: frames 2000..2199, track 3: 3000..3299
  TUnreadableFrames noted;
  noted.Frames = 4 + 1 + 5;
  noted.RangeCount = 3;
  noted.Ranges[0] = {2000 + 75 * 2 + 3, 2000 + 75 * 2 + 6};
  noted.Ranges[1] = {3299, 3299};
  noted.Ranges[2] = {5000, 5004};
  EXPECT_EQ(SilencedStretchesText(noted, "take.wav"),
            "The disc could not be read everywhere. These stretches of take.wav are silence:\n"
            "track 02 from 00:02.03 to 00:02.07\n"
            "track 03 from 00:03.74 to 00:04.00\n"
            "disc frames 5000 to 5004\n");
}

TEST(SilenceReportText, FramesBeyondTheNotedRangesAreCounted) {
  ResetPlayer();
  ResetSettings();
  FillMadeUpTracks(1);  // track 1: frames 1000..1099
  TUnreadableFrames noted;
  noted.RangeCount = TUnreadableFrames::kMaxRanges;
  for (int i = 0; i < noted.RangeCount; ++i)
    noted.Ranges[i] = {1000 + 2 * i, 1000 + 2 * i};
  noted.Frames = noted.RangeCount + 7;
  const std::string text = SilencedStretchesText(noted, "x.wav");
  EXPECT_NE(text.find("track 01 from 00:00.30 to 00:00.31\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("and 7 frames (1/75 s each) after them\n")) << text;
}

}  // namespace
