// The loaded disc's titles: the demo disc's ID, the disc's CD-Text first and the lookup
// service's titles for the rest, on to the tray's tool tip; a known disc at once and offline,
// with its release's date and its medium; a failed lookup asked again at the next load; no
// request at all with the lookup switched off.
#include "player/disc_titles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "cdrom/disc_id.h"
#include "cdrom/drive_list.h"
#include "metadata/title_cache.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "player/track_titles.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_stand_in.h"
#include "tests/support/musicbrainz_json.h"
#include "tests/support/titled_sheet.h"

namespace {

class DiscTitlesTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetSettings();
    StartTitleLookup();
  }
  void TearDown() override {
    EndTitleLookup();
    EngineTest::TearDown();
  }

  // Loads the disc and returns its ID as the drive's table of contents gives it.
  TDiscId Load() {
    LoadDiscByPolling();
    TTocData toc;
    EXPECT_TRUE(CdRom->ReadTOC(false, 0, toc));
    const std::optional<TDiscId> disc = DiscIdOf(toc);
    EXPECT_TRUE(disc);
    return disc.value_or(TDiscId{});
  }

  // Takes the disc out and puts it back: the next poll loads it again.
  void Reload() {
    PlayState = psNoDisc;
    LoadDiscByPolling();
  }

  void Serve(const TDiscId& disc, const TMadeUpRelease& release) {
    server->Reply("/ws/2/discid/" + QByteArray::fromStdString(disc.Id),
                  {200, DiscIdReply({release}, disc)});
    server->Reply("/release/" + QByteArray::fromStdString(release.Id) + "/front-250",
                  {200, MadeUpCover()});
  }

  TempDir cache;
  ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.path()};
  std::optional<THttpStandIn> server{std::in_place};
  ScopedEnv musicBrainz{"VELORA_MUSICBRAINZ_URL", server->Url().toString().toStdString()};
  ScopedEnv coverArt{"VELORA_COVERART_URL", server->Url().toString().toStdString()};
};

// The demo disc ends in a data track right after its audio, with no room for a session gap:
// its disc ID ends the audio where the data track starts.
TEST_F(DiscTitlesTest, TheDemoDiscsIdEndsTheAudioAtItsDataTrack) {
  StartEngine({VELORA_DEMO_CUE});
  const TDiscId disc = Load();
  TTocData toc;
  ASSERT_TRUE(CdRom->ReadTOC(false, 0, toc));
  const TTocEntry& data = toc.Entries[toc.Count - 2];
  ASSERT_TRUE(data.DataTrack);
  EXPECT_EQ(disc.LeadOut, static_cast<int32_t>(data.Address) + 150);
  EXPECT_EQ(disc.Offsets.size(), static_cast<std::size_t>(Tracks.Count));
  EXPECT_TRUE(IsDiscId(disc.Id)) << disc.Id;
}

TEST_F(DiscTitlesTest, CdTextFirstAndTheServiceForTheRest) {
  TestDiscImage image({{false, 750}, {false, 750}, {false, 750}});
  StartEngine({WriteTitledSheet(image, "PERFORMER \"Sheet Band\"\n",
                                {"    TITLE \"Sheet One\"\n", "", ""})});
  // The ID is known only once the disc is loaded: the first load finds nothing served.
  const TDiscId disc = Load();
  ASSERT_TRUE(TickUntil([] { return !TitleLookupPending(); }));
  EXPECT_EQ(DiscTitles.TrackTitles[1], "Sheet One");
  EXPECT_TRUE(DiscTitles.TrackTitles[2].empty());
  Serve(disc, ReleaseFor(disc));
  Reload();
  ASSERT_TRUE(TickUntil([] { return !DiscTitles.CoverPath.empty(); }));

  EXPECT_EQ(DiscTitles.Title, "Made-up Album");
  EXPECT_EQ(DiscTitles.Performer, "Sheet Band");
  EXPECT_EQ(DiscTitles.TrackTitles[1], "Sheet One");
  EXPECT_EQ(DiscTitles.TrackTitles[2], "Track 2");
  EXPECT_EQ(DiscTitles.TrackTitles[3], "Track 3");
  EXPECT_EQ(TitleAfterNumber(2), " Track 2");
  EXPECT_EQ(DiscTitles.CoverPath, cache.file("velora/" + disc.Id + ".png"));

  // The tray's tool tip while track 2 plays.
  CurrentTrack = 2;
  RecordTo("take.wav");
  StartPlay();
  EXPECT_EQ(NowPlayingToolTip(), "Velora - 02 Track 2 - Made-up Band");
}

// Known once, a disc shows its titles as soon as it is loaded, with the service gone.
TEST_F(DiscTitlesTest, AKnownDiscShowsItsTitlesAtOnceAndOffline) {
  TestDiscImage image({{false, 750}, {false, 750}});
  StartEngine({image.cuePath()});
  const TDiscId disc = Load();
  ASSERT_TRUE(TickUntil([] { return !TitleLookupPending(); }));
  TMadeUpRelease release = ReleaseFor(disc);
  release.MediumPosition = 2;
  Serve(disc, release);
  Reload();
  ASSERT_TRUE(TickUntil([] { return !DiscTitles.CoverPath.empty(); }));

  server.reset();
  Reload();
  EXPECT_EQ(DiscTitles.TrackTitles[2], "Track 2");
  EXPECT_EQ(DiscTitles.ReleaseDate, "2001-02-03");
  EXPECT_EQ(DiscTitles.DiscNumber, 2);
  EXPECT_EQ(DiscTitles.CoverPath, cache.file("velora/" + disc.Id + ".png"));
  EXPECT_FALSE(TitleLookupPending());
}

// A lookup that failed leaves the disc as it is and is asked again at its next load.
TEST_F(DiscTitlesTest, AFailedLookupIsAskedAgainAtTheNextLoad) {
  TestDiscImage image({{false, 750}, {false, 750}});
  StartEngine({image.cuePath()});
  const TDiscId disc = Load();
  ASSERT_TRUE(TickUntil([] { return !TitleLookupPending(); }));
  EXPECT_EQ(server->Requests().size(), 1u);
  EXPECT_TRUE(DiscTitles.TrackTitles[1].empty());
  EXPECT_EQ(PlayState, psStopped);

  Serve(disc, ReleaseFor(disc));
  Reload();
  ASSERT_TRUE(TickUntil([] { return DiscTitles.TrackTitles[1] == "Track 1"; }));
}

// Switched off in the Options while the service has not answered yet: the request ends (the
// stand-in sees its connection closed), so nothing of the answer is kept or shown.
TEST_F(DiscTitlesTest, SwitchedOffWhileAskingEndsTheLookup) {
  TestDiscImage image({{false, 750}, {false, 750}});
  StartEngine({image.cuePath()});
  const TDiscId disc = Load();
  ASSERT_TRUE(TickUntil([] { return !TitleLookupPending(); }));
  const TMadeUpRelease release = ReleaseFor(disc);
  Serve(disc, release);
  server->Reply("/ws/2/discid/" + QByteArray::fromStdString(disc.Id),
                {200, DiscIdReply({release}, disc), {}, THttpReply::TMode::kHeld});
  Reload();
  ASSERT_TRUE(TickUntil([&] { return server->Requests().size() == 2; }));
  ASSERT_TRUE(TitleLookupPending());

  LookUpTitles = false;
  CancelTitleLookup();
  EXPECT_FALSE(TitleLookupPending());
  // Well within the request's own time-out (10 s), which would end it too.
  ASSERT_TRUE(TickUntil([&] { return server->Abandoned() == 1; }, std::chrono::seconds(5)));
  server->ReleaseHeld();
  EXPECT_EQ(server->Requests().size(), 2u);
  EXPECT_TRUE(DiscTitles.TrackTitles[1].empty());
  EXPECT_TRUE(DiscTitles.CoverPath.empty());
  EXPECT_FALSE(ReadCachedTitles(disc));
}

// Switched off, nothing is sent: the stand-in sees no request, however long the player runs.
TEST_F(DiscTitlesTest, SwitchedOffNothingIsSent) {
  TestDiscImage image({{false, 750}, {false, 750}});
  StartEngine({image.cuePath()});
  LookUpTitles = false;
  const TDiscId disc = Load();
  Serve(disc, ReleaseFor(disc));
  Reload();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  ASSERT_TRUE(TickUntil([&] { return std::chrono::steady_clock::now() >= end; }));
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_TRUE(DiscTitles.TrackTitles[1].empty());
  EXPECT_FALSE(TitleLookupPending());
}

}  // namespace
