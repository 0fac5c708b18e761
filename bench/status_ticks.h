// The player's own run, as the main window gives it: the status timer's 50 ms ticks with the
// message loop running in between, for the benchmarks that drive the engine without a window.
#pragma once

#include <chrono>
#include <thread>

#include "audio/stream_state.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_engine.h"
#include "settings/settings.h"

// Ticks until Done, then true; false once Limit has passed. EachPass runs after every pass of
// the message loop.
template <typename Condition, typename Pass>
bool RunStatusTicks(Condition Done, std::chrono::milliseconds Limit, Pass EachPass) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + Limit;
  auto nextTick = Clock::now();
  while (!Done()) {
    if (Clock::now() > deadline) return false;
    if (Clock::now() >= nextTick) {
      CheckPlayState();
      nextTick += std::chrono::milliseconds(50);
    }
    HandleMessages(false);
    EachPass();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

template <typename Condition>
bool RunStatusTicks(Condition Done, std::chrono::milliseconds Limit) {
  return RunStatusTicks(Done, Limit, [] {});
}

// Starts Engine on the first drive as the player starts, without playing on its own; true once
// the disc is loaded, false when it is not within 30 s.
inline bool LoadTheDisc(TPlayerEngine& Engine) {
  ActiveDrive = 0;
  AutoPlay = false;
  Engine.FindDrives();
  Engine.Start(TEngineSound::kDevice);
  return RunStatusTicks([] { return PlayState == psStopped; }, std::chrono::seconds(30));
}
