// The drive object is shared by the user-interface thread and the streaming thread. The tray
// button selects the drive before it stops the stream: the selection's commands then take
// turns with the blocks being read instead of mixing their fields into the reads.
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_block.h"
#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "player/player_commands.h"
#include "settings/settings.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/wait_until.h"

namespace {

class DriveUseTest : public EngineTest {};

TEST_F(DriveUseTest, ASelectionWhileStreamingTakesTurnsWithTheReads) {
  TestDiscImage image({{false, 3000}});
  StartEngine({image.cuePath()});
  LoadDiscByPolling();
  // Recording: nothing paces the streaming thread, so it reads block after block meanwhile.
  RecordTo("out.wav");
  StartPlay();
  // Selections until the thread has recorded a few blocks meanwhile.
  ASSERT_TRUE(HandleMessagesUntil(
      [] {
        CdRom->TrySelectDevice(DriveAddresses[ActiveDrive]);
        return RecordedBytes >= 4 * kAudioBlockBytes || PlayState != psPlaying;
      },
      "blocks recorded while the drive is selected again and again"));
  EXPECT_EQ(CdRom->FDeviceType, DTYPE_CDROM);
  StopPlay();
  ASSERT_EQ(PlayState, psStopped);

  // Every block the thread read while the selections went on is the disc's own.
  const std::vector<uint8_t> data = RecordedData("out.wav");
  ASSERT_GT(data.size(), 0u);
  const int32_t frames = static_cast<int32_t>(data.size() / kFrameBytes);
  std::vector<uint8_t> expected;
  for (int32_t f = 0; f < frames; ++f) {
    const Frame frame = TestDiscImage::ExpectedFrame(image.TrackStart(1) + f);
    expected.insert(expected.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(data, expected);
}

}  // namespace
