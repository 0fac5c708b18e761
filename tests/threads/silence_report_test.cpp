// After a recording in which the disc could not give some frames, the user is told once, when
// the recording is finished, which stretches of which file are silence, by track and time; a
// clean recording tells nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/stream_state.h"
#include "platform/message_box.h"
#include "player/player_commands.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"

namespace {

class SilenceReportTest : public EngineTest {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
    image = std::make_unique<TestDiscImage>(std::vector<ImageTrack>{{false, 100}, {false, 100}});
    StartEngine({image->cuePath()});
    LoadDiscByPolling();
  }
  void TearDown() override {
    EngineTest::TearDown();
    SetMessageHandler({});
  }

  // Records the disc from track 1 to its end, where Normal mode stops and finishes the file.
  void RecordTheDisc() {
    RecordTo("take.wav");
    StartPlay();
    ASSERT_TRUE(TickUntil([] { return PlayState == psStopped; }));
  }

  std::unique_ptr<TestDiscImage> image;
  std::vector<std::string> messages;
};

TEST_F(SilenceReportTest, NamesTheSilentStretchesOnceByTrackAndTime) {
  const int32_t one = image->TrackStart(1), two = image->TrackStart(2);
  Drive().AddUnreadableRange(one + 50, one + 52);
  Drive().AddUnreadableRange(one + 98, two + 1);  // across the track change
  Drive().AddUnreadableRange(two + 10, two + 10);
  RecordTheDisc();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The disc could not be read everywhere. These stretches of " +
                             files.file("take.wav") +
                             " are silence:\n"
                             "track 01 from 00:00.50 to 00:00.53\n"
                             "track 01 from 00:01.23 to 00:01.25\n"
                             "track 02 from 00:00.00 to 00:00.02\n"
                             "track 02 from 00:00.10 to 00:00.11\n");
  StopPlay();  // nothing more is finished, nothing more is told
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SilenceReportTest, CleanRecordingTellsNothing) {
  RecordTheDisc();
  EXPECT_TRUE(messages.empty());
}

}  // namespace
