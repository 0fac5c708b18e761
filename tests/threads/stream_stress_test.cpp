// Thousands of random commands from the user-interface side against a streaming thread that
// plays through the (fast) virtual sound device or records: no command may be lost, nothing
// may deadlock, a stop must stay a stop, and the state is always one of the five.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "audio/effect_settings.h"
#include "audio/wave_out.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "tests/support/disc_image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/wait_until.h"

namespace {

constexpr int kCommands = 2000;

// Ends the process when no command has finished for a long time: a deadlock.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          int quiet = 0;
          while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            quiet = progress_.exchange(false) ? 0 : quiet + 1;
            if (quiet > 300) {
              std::fprintf(stderr, "no command finished for 30 s: deadlock\n");
              std::abort();
            }
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  void Progress() { progress_ = true; }

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> progress_{false};
  std::thread thread_;
};

bool IsKnownState(TPlayState state) {
  return state >= psPlaying && state <= psReadError;
}

class StreamStressTest : public EngineTest {};

TEST_F(StreamStressTest, RandomCommandsAgainstAPlayingStream) {
  ScopedEnv device("VELORA_AUDIO_DEVICE", "virtual");
  ScopedEnv speed("VELORA_AUDIO_SPEED", "200");
  ScopedEnv capture("VELORA_AUDIO_CAPTURE", std::nullopt);
  TestDiscImage image({{false, 300}, {false, 90}, {false, 10}, {false, 500}, {true, 100}});
  StartEngine({image.cuePath()});
  OpenWaveOutput();
  LoadDiscByPolling();
  ProgramList.Count = 4;
  for (int i = 0; i < 4; ++i)
    ProgramList.Items[i] = 4 - i;

  std::mt19937 random(20261215);
  std::atomic<bool> watching{true};
  std::atomic<bool> badState{false};
  std::thread observer([&] {
    while (watching) {
      if (!IsKnownState(PlayState)) badState = true;
      std::this_thread::yield();
    }
  });
  Watchdog watchdog;

  for (int i = 0; i < kCommands; ++i) {
    const int choice = static_cast<int>(random() % 12);
    if (choice < 7) {
      const auto command = static_cast<TPlayerCommand>(choice + 1);
      RunPlayerCommand(command);
      ASSERT_EQ(StreamMailbox, scNone) << "command " << i << " was not taken";
      if (command == pcStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        ASSERT_EQ(PlayState, psStopped) << "the stop of command " << i << " was overwritten";
      }
    } else if (choice == 7) {
      PlayMode = static_cast<TPlayMode>(1 + random() % 5);
    } else if (choice == 8) {
      // A command raised while another waits for the slot.
      PostToMessageLoop([] { RunPlayerCommand(pcFastForward); });
      RunPlayerCommand(pcNext);
      ASSERT_EQ(StreamMailbox, scNone);
    } else if (choice == 9) {
      EffectSettings.RecordOn = random() % 2 == 0;
      EffectSettings.RecordFileName = files.file("stress.wav");
      EffectSettings.KeyShiftOn = random() % 2 == 0;
      EffectSettings.KeyPosition = static_cast<int32_t>(random() % 11) - 5;
    } else {
      CheckPlayState();
      HandleMessages(false);
    }
    watchdog.Progress();
  }
  watching = false;
  observer.join();
  EXPECT_FALSE(badState);

  StopPlay();
  EXPECT_EQ(PlayState, psStopped);
  ACMWaveOut1.Close();
  HandleMessagesUntil([] { return PendingBuffers == 0; }, "every buffer back after the close");
  EXPECT_EQ(PendingBuffers, 0);
}

}  // namespace
