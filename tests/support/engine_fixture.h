// A test fixture with the whole engine as the player starts it: disc images in emulated
// drives, the player's state and settings at their start-up values, the drive list and the
// streaming thread running, no sound device. Blocks are caught by recording them into a WAV
// file.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/emulated_drive.h"
#include "player/player_engine.h"
#include "tests/support/temp_dir.h"

class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // One emulated drive per image, the engine started over them; with kDevice the blocks go to
  // the sound device unless recorded.
  void StartEngine(const std::vector<std::string>& cuePaths,
                   TEngineSound sound = TEngineSound::kRecordingOnly);
  emulated::EmulatedDrive& Drive(int index = 0);

  // Runs status ticks (and the message loop) until `done` holds; a failure and false after the
  // time-out.
  bool TickUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Ticks until the disc in the selected drive is loaded (the player stopped at track 1).
  void LoadDiscByPolling();

  // Blocks from now on go into a WAV file in the test's folder.
  void RecordTo(const std::string& name);
  // The data chunk of a recorded file after the player stopped.
  std::vector<uint8_t> RecordedData(const std::string& name) const;

  TempConfigHome config;
  TempDir files;
  emulated::EmulatedHostAdapter* adapter = nullptr;
  std::unique_ptr<TPlayerEngine> engine;
};
