// The drive failures the player goes on without leave a trace in the log: each failure once,
// with FLastError and the sense, however often the player repeats the command while it fails.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cdrom/drive_list.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/player_reset.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_adapter.h"
#include "tests/support/log_capture.h"

using namespace aspi;

namespace {

constexpr uint8_t kReadTocOpcode = 0x43;

// A drive with a disc ready whose table of contents READ TOC answers with the sense the test
// sets, or GOOD with an empty table while the sense key is 0.
class DiscLoadFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlayer();
    auto fake = std::make_unique<FakeHostAdapter>();
    fake->AddDevice(0, 0, DTYPE_CDROM);
    fake->SetResponder([this](ScsiCommand& command) {
      if (command.cdb[0] != kReadTocOpcode) return;
      const uint32_t sense = tocSense.load();
      if (sense == 0) return;
      AnswerCheckCondition(command, static_cast<uint8_t>(sense >> 16),
                           static_cast<uint8_t>(sense >> 8), static_cast<uint8_t>(sense));
    });
    HostAdapterList adapters;
    adapters.push_back(std::move(fake));
    InstallHostAdapters(std::move(adapters));
    FindCdRomDrives();
    SelectActiveDrive(ActiveDrive);
  }
  void TearDown() override { ReleaseDrives(); }

  // Status ticks without a disc: each one polls the drive and tries to load the disc.
  static void Poll(int ticks) {
    for (int i = 0; i < ticks; ++i)
      CheckPlayState();
  }

  std::atomic<uint32_t> tocSense{0x030200};  // key, ASC, ASCQ
};

TEST_F(DiscLoadFailureTest, EachFailureIsLoggedOnceHoweverOftenThePollRepeatsIt) {
  const TLogCapture log;
  Poll(5);
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_EQ(log.Containing("disc load"),
            std::vector<std::string>{
                "velora: disc load failed on drive 0:0:0: Err_SenseMediumError (sense 03/02/00)"});
  tocSense = 0x020401;  // another failure is told
  Poll(3);
  tocSense = 0;  // a table of contents read, if empty: the next failure is told again
  Poll(1);
  tocSense = 0x030200;
  Poll(3);
  EXPECT_EQ(log.Containing("disc load"),
            (std::vector<std::string>{
                "velora: disc load failed on drive 0:0:0: Err_SenseMediumError (sense 03/02/00)",
                "velora: disc load failed on drive 0:0:0: Err_SenseNotReady (sense 02/04/01)",
                "velora: disc load failed on drive 0:0:0: Err_SenseMediumError (sense 03/02/00)"}));
}

// The sense bytes themselves are the detail, at debug level only.
TEST_F(DiscLoadFailureTest, SenseBytesAreTheDebugDetail) {
  {
    const TLogCapture log;
    Poll(2);
    EXPECT_EQ(log.Containing("disc load").size(), 1u);
  }
  tocSense = 0x020401;
  const TLogCapture log(platform::LogLevel::debug);
  Poll(2);
  EXPECT_EQ(log.Containing("disc load"),
            (std::vector<std::string>{
                "velora: disc load failed on drive 0:0:0: Err_SenseNotReady (sense 02/04/01)",
                "velora: disc load: sense bytes 70 00 02 00 00 00 00 0A 00 00 00 00 04 01 00 00 "
                "00 00"}));
}

using BlockReadFailureTest = EngineTest;

// Every block of a scratch is read three times and then frame by frame; the scratch is told
// once, and a second scratch after good blocks once more.
TEST_F(BlockReadFailureTest, EachScratchIsLoggedOnce) {
  TestDiscImage image({{false, 200}});
  StartEngine({image.cuePath()});
  LoadDiscByPolling();
  const int32_t start = image.TrackStart(1);
  Drive().AddUnreadableRange(start + 20, start + 70);
  Drive().AddUnreadableRange(start + 150, start + 151);
  const TLogCapture log;
  RecordTo("take.wav");
  StartPlay();
  ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  const std::string scratch =
      "velora: block read failed on drive 0:0:0: Err_SenseMediumError (sense 03/11/00)";
  EXPECT_EQ(log.Containing("block read"), (std::vector<std::string>{scratch, scratch}));
}

}  // namespace
