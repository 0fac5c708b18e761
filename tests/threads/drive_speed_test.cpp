// The drive's read speed as the player asks for it, on the emulated drive: quiet (4x) when
// playback starts, the fastest when a recording starts or the setting says full; and a track
// played at the quiet speed with timed reads still comes out whole.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/wave_out.h"
#include "platform/message_loop.h"
#include "platform/scsi/read_speed_format.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wait_until.h"

namespace {

using Speeds = std::vector<uint16_t>;

class DriveSpeedTest : public EngineTest {
 protected:
  void SetUp() override {
    image = std::make_unique<TestDiscImage>(std::vector<ImageTrack>{{false, 90}, {false, 40}});
    StartEngine({image->cuePath()});
    LoadDiscByPolling();
  }

  // Plays track 1 to its end through the virtual sound device; what the device played.
  std::string PlayThroughTheDevice() {
    TVirtualWaveDevice device;
    device.Clock().RunFree();
    OpenWaveOutput();
    StartPlay();
    EXPECT_TRUE(WaitWhile([] { return PlayState == psPlaying; }));
    StopPlay();
    EXPECT_TRUE(WaitWhile([] { return PendingBuffers != 0; }));
    ACMWaveOut1.Close();
    return device.Captured();
  }

  static bool WaitWhile(bool (*busy)()) {
    return HandleMessagesUntil([busy] { return !busy(); }, "the player", std::chrono::seconds(20));
  }

  std::unique_ptr<TestDiscImage> image;
};

TEST_F(DriveSpeedTest, PlaybackAsksForTheQuietSpeed) {
  PlayThroughTheDevice();
  EXPECT_EQ(Drive().SpeedsAsked(), Speeds{706});
  EXPECT_EQ(Drive().ReadSpeed(), 706);
}

// What the drive offers is asked once for the loaded disc, not at every play, and anew for the
// next disc.
TEST_F(DriveSpeedTest, TheOfferedSpeedsAreAskedOnceADisc) {
  PlayThroughTheDevice();
  PlayThroughTheDevice();
  EXPECT_EQ(Drive().SpeedsAsked(), (Speeds{706, 706}));
  EXPECT_EQ(Drive().SpeedQueries(), 1);
  LoadDisc();
  PlayThroughTheDevice();
  EXPECT_EQ(Drive().SpeedQueries(), 2);
}

TEST_F(DriveSpeedTest, RecordingAsksForTheFastest) {
  RecordTo("out.wav");
  StartPlay();
  EXPECT_TRUE(WaitWhile([] { return PlayState == psPlaying; }));
  StopPlay();
  EXPECT_EQ(Drive().SpeedsAsked(), Speeds{scsi::kSpeedMaximum});
  EXPECT_EQ(Drive().ReadSpeed(), 8467);
}

TEST_F(DriveSpeedTest, FullSpeedWhilePlayingWhenTheSettingSaysSo) {
  QuietDrive = false;
  PlayThroughTheDevice();
  QuietDrive = true;
  PlayThroughTheDevice();
  EXPECT_EQ(Drive().SpeedsAsked(), (Speeds{scsi::kSpeedMaximum, 706}));
}

// At 4x a READ CD takes a quarter of the sound's time (0.3 s for these 1.2 s): the device still
// gets every frame of the track. (bench/boundary_stall measures the device's waits at 4x.)
TEST_F(DriveSpeedTest, TimedReadsAtTheQuietSpeedPlayTheWholeTrack) {
  Drive().SetTimedReads(true);
  const std::string played = PlayThroughTheDevice();
  EXPECT_EQ(played.size(), std::size_t{90} * 2352);
  EXPECT_EQ(Drive().ReadSpeed(), 706);
}

}  // namespace
