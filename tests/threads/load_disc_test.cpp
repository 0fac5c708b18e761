// Loading a disc: which table-of-contents entries become tracks, their lengths and the
// disc's total time, and the state the player is left in.
#include <gtest/gtest.h>

#include <vector>

#include "audio/wave_out.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/made_up_tracks.h"
#include "tests/support/titled_sheet.h"
#include "tests/support/virtual_wave_device.h"

namespace {

struct LoadCase {
  const char* name;
  std::vector<ImageTrack> disc;
  std::vector<int> keptDiscTracks;  // disc track numbers that become entries 1, 2, ...
  int totalSeconds;
};

class LoadDiscTable : public EngineTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadDiscTable, KeepsTheAudioTracks) {
  const LoadCase& c = GetParam();
  TestDiscImage image(c.disc);
  StartEngine({image.cuePath()});
  LoadDiscByPolling();

  ASSERT_EQ(Tracks.Count, static_cast<int>(c.keptDiscTracks.size()));
  for (std::size_t n = 1; n <= c.keptDiscTracks.size(); ++n) {
    const int number = c.keptDiscTracks[n - 1];
    const int32_t next =
        number < static_cast<int>(c.disc.size()) ? image.TrackStart(number + 1) : image.LeadOut();
    EXPECT_EQ(Tracks.Entries[n].StartFrame, image.TrackStart(number)) << "entry " << n;
    EXPECT_EQ(Tracks.Entries[n].LengthFrames, next - image.TrackStart(number)) << "entry " << n;
  }
  EXPECT_EQ(Tracks.TotalSeconds, c.totalSeconds);
  EXPECT_EQ(CurrentTrack, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Discs, LoadDiscTable,
    ::testing::Values(
        // Each track's seconds are truncated on their own: 3 x 1 s, not 447 frames = 5 s.
        LoadCase{
            "SecondsTruncatePerTrack", {{false, 149}, {false, 149}, {false, 149}}, {1, 2, 3}, 3},
        LoadCase{"DataTrackFirst", {{true, 300}, {false, 150}, {false, 75}}, {2, 3}, 3},
        // The gap before the data track belongs to the last audio track: 149 + 150 frames.
        LoadCase{"DataTrackLast", {{false, 149}, {false, 149, 0}, {true, 100, 150}}, {1, 2}, 4}),
    [](const auto& param) { return std::string(param.param.name); });

class LoadDiscTest : public EngineTest {};

// The table an earlier disc left is emptied once the data-only disc's table of contents has
// been read; the player still has no disc then.
TEST_F(LoadDiscTest, DataOnlyDiscMeansNoDisc) {
  TestDiscImage image({{true, 300}});
  StartEngine({image.cuePath()});
  Tracks.Count = 2;
  Tracks.TotalSeconds = 9;
  ASSERT_TRUE(TickUntil([] { return Tracks.Count == 0; })) << "the disc's table never read";
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_EQ(Tracks.TotalSeconds, 0);
}

TEST_F(LoadDiscTest, AutoPlayStartsTheProgramsFirstEntry) {
  TestDiscImage image({{false, 400}, {false, 400}, {false, 400}});
  TVirtualWaveDevice device;
  StartEngine({image.cuePath()});
  OpenWaveOutput();
  AutoPlay = true;
  PlayMode = pmProgram;
  SetProgramList({3, 1}, 1);
  ASSERT_TRUE(TickUntil([] { return PlayState != psNoDisc; }));
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_EQ(CurrentTrack, 3);
  EXPECT_EQ(ProgramList.Index, 0);
  StopPlay();
  ACMWaveOut1.Close();
}

// Without a readable table of contents the player has no disc, and the earlier disc's table
// stays as it was.
TEST_F(LoadDiscTest, UnreadableTocKeepsTheOldTable) {
  TestDiscImage image({{false, 400}, {false, 400}});
  StartEngine({image.cuePath()});
  LoadDiscByPolling();
  Drive().OpenTray();
  LoadDisc();
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_EQ(Tracks.Count, 2);
  EXPECT_EQ(Tracks.Entries[2].LengthFrames, 400);
}

// The disc's CD-Text under the player's numbering: with the data track first, entry 1 is the
// disc's track 2. No entry past the kept tracks gets a text.
TEST_F(LoadDiscTest, TitlesFollowTheKeptTracks) {
  TestDiscImage image({{true, 300}, {false, 150}, {false, 75}});
  StartEngine({WriteTitledSheet(
      image, "TITLE \"Disc\"\nPERFORMER \"Band\"\n",
      {"TITLE \"Data\"\n", "TITLE \"One\"\nPERFORMER \"Ann\"\n", "TITLE \"Two\"\n"})});
  LoadDiscByPolling();
  ASSERT_EQ(Tracks.Count, 2);
  EXPECT_EQ(DiscTitles.Title, "Disc");
  EXPECT_EQ(DiscTitles.Performer, "Band");
  EXPECT_EQ(DiscTitles.TrackTitles[1], "One");
  EXPECT_EQ(DiscTitles.TrackTitles[2], "Two");
  EXPECT_EQ(DiscTitles.TrackTitles[3], "");
  EXPECT_EQ(DiscTitles.TrackPerformers[1], "Ann");
  EXPECT_EQ(DiscTitles.TrackPerformers[2], "");
}

// Titles in Japanese, Icelandic and with typographic quotes reach the player intact: the
// image drive carries them in MS-JIS and ISO 8859-1 blocks, the decoder brings them back.
TEST_F(LoadDiscTest, TitlesInEveryScriptArriveIntact) {
  TestDiscImage image({{false, 150}, {false, 75}, {false, 75}});
  StartEngine({WriteTitledSheet(image, "TITLE \"Ágætis byrjun\"\nPERFORMER \"Sigur Rós\"\n",
                                {"TITLE \"ヴォーカル・オーヴァー\"\nPERFORMER \"椎名林檎\"\n",
                                 "TITLE \"Svefn-g-englar\"\n", "TITLE \"Don’t “Stop”\"\n"})});
  LoadDiscByPolling();
  ASSERT_EQ(Tracks.Count, 3);
  EXPECT_EQ(DiscTitles.Title, "Ágætis byrjun");
  EXPECT_EQ(DiscTitles.Performer, "Sigur Rós");
  EXPECT_EQ(DiscTitles.TrackTitles[1], "ヴォーカル・オーヴァー");
  EXPECT_EQ(DiscTitles.TrackPerformers[1], "椎名林檎");
  EXPECT_EQ(DiscTitles.TrackTitles[2], "Svefn-g-englar");
  EXPECT_EQ(DiscTitles.TrackTitles[3], "Don’t “Stop”");
}

// A disc without CD-Text (the drive refuses the command) leaves no title of the disc before.
TEST_F(LoadDiscTest, DiscWithoutTitlesEmptiesThem) {
  TestDiscImage image({{false, 150}, {false, 75}});
  StartEngine({image.cuePath()});
  DiscTitles.Title = "Earlier disc";
  DiscTitles.Performer = "Earlier band";
  DiscTitles.TrackTitles[2] = "Earlier track";
  DiscTitles.TrackPerformers[1] = "Earlier singer";
  LoadDiscByPolling();
  EXPECT_EQ(Tracks.Count, 2);
  EXPECT_EQ(DiscTitles.Title, "");
  EXPECT_EQ(DiscTitles.Performer, "");
  EXPECT_EQ(DiscTitles.TrackTitles[2], "");
  EXPECT_EQ(DiscTitles.TrackPerformers[1], "");
}

// Polling: the drive's first answer after a load is a unit attention; the next tick loads.
TEST_F(LoadDiscTest, PollingLoadsOnceTheDriveIsReady) {
  TestDiscImage image({{false, 400}});
  StartEngine({image.cuePath()});
  TrayOpen = true;
  TrayBusy = true;
  CheckPlayState();
  CheckPlayState();
  EXPECT_EQ(PlayState, psNoDisc);  // the tray button's handler runs: no polling
  TrayBusy = false;
  LoadDiscByPolling();
  EXPECT_FALSE(TrayOpen);
  EXPECT_EQ(Tracks.Count, 1);
}

}  // namespace
