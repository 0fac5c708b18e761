#include "tests/support/engine_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/effect_settings.h"
#include "audio/effect_table.h"
#include "audio/recorder.h"
#include "audio/wav_container.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/wait_until.h"

void EngineTest::StartEngine(const std::vector<std::string>& cuePaths, TEngineSound sound) {
  ResetSettings();
  ResetEffectSettings();
  ClearEffectState();

  auto emulated = std::make_unique<emulated::EmulatedHostAdapter>(cuePaths);
  adapter = emulated.get();
  aspi::HostAdapterList adapters;
  adapters.push_back(std::move(emulated));
  aspi::InstallHostAdapters(std::move(adapters));
  engine = std::make_unique<TPlayerEngine>();
  engine->FindDrives();
  engine->Start(sound);
}

void EngineTest::TearDown() {
  // Stopped, joined, and the drives and their adapters released.
  engine.reset();
}

emulated::EmulatedDrive& EngineTest::Drive(int index) {
  return adapter->Drive(index);
}

bool EngineTest::TickUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return HandleMessagesUntil(
      [&] {
        // The condition is tested before each tick, so a state already reached ends the wait
        // without another CheckPlayState.
        if (done()) return true;
        CheckPlayState();
        return false;
      },
      "a state the status ticks lead to", timeout);
}

void EngineTest::LoadDiscByPolling() {
  // A failed ASSERT leaves only this function, so the calling test goes on unless it checks for
  // the failure itself.
  ASSERT_TRUE(TickUntil([] { return PlayState != psNoDisc; }));
  ASSERT_EQ(PlayState, psStopped);
}

void EngineTest::RecordTo(const std::string& name) {
  EffectSettings.RecordOn = true;
  EffectSettings.RecordFileName = files.file(name);
}

std::vector<uint8_t> EngineTest::RecordedData(const std::string& name) const {
  std::ifstream in(files.file(name), std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr std::size_t kHeaderBytes = sizeof(TWavHeader);
  if (bytes.size() < kHeaderBytes) {
    ADD_FAILURE() << name << " holds no WAV header";
    return {};
  }
  TWavHeader header;
  std::memcpy(&header, bytes.data(), kHeaderBytes);
  // A size mismatch marks the test as failed, but the bytes after the header are still returned
  // for further checks.
  EXPECT_EQ(header.DataSize, bytes.size() - kHeaderBytes) << name << ": header and data differ";
  return {bytes.begin() + kHeaderBytes, bytes.end()};
}
