// Plays a disc of short tracks in Normal mode through the virtual sound device at real time, as
// the player does (its 50 ms status timer moves on at each track's end), and measures how long
// the device waited for sound between two of its chunks, and how many blocks it still held as
// each track change completed. No wait and blocks left at every change mean the device's queue
// never ran dry.
// With "timed", the emulated drive takes the time its reads need at the speed the player asks
// for (the quiet 4x while playing), as a real drive does; without, it answers at once.
//   velora-boundary-stall [TRACKS [FRAMES_PER_TRACK [timed]]]
//                                       default 8 tracks of 117 frames (1.56 s), untimed
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/stream_state.h"
#include "audio/wave_out.h"
#include "platform/cd_audio.h"
#include "platform/message_loop.h"
#include "platform/waveout/clock_sink.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/player_engine.h"
#include "settings/settings.h"
#include "status_ticks.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock, noting how long the virtual device waited for sound: it asks for the time
// when it starts a chunk and then sleeps until the chunk's end, so the time from waking to the
// next chunk's start is time it had nothing to play (a few microseconds when its queue holds
// more). Waking late, which a loaded machine does, is noted apart.
class TPauseClock : public waveout::TWaveClock {
 public:
  TTimePoint Now() override {
    const TTimePoint now = steady_->Now();
    std::lock_guard lock(mutex_);
    if (chunks_ > 0) {
      const auto waited = now - woke_;
      longestWait_ = std::max(longestWait_, waited);
      if (waited > kStarved) ++starved_;
    }
    return now;
  }

  void SleepUntil(TTimePoint Time, const std::atomic<bool>& Stop) override {
    steady_->SleepUntil(Time, Stop);
    const TTimePoint woke = steady_->Now();
    std::lock_guard lock(mutex_);
    ++chunks_;
    woke_ = woke;
    if (woke > Time) longestLate_ = std::max(longestLate_, woke - Time);
  }

  void Wake() override { steady_->Wake(); }

  void Report() {
    std::lock_guard lock(mutex_);
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf(
        "device chunks: %ld; waits for sound over %.0f ms: %ld, the longest wait %.2f ms; "
        "the longest late wake-up (machine load) %.2f ms\n",
        chunks_, Ms(kStarved).count(), starved_, Ms(longestWait_).count(),
        Ms(longestLate_).count());
  }

 private:
  static constexpr auto kStarved = std::chrono::milliseconds(5);
  const std::shared_ptr<waveout::TWaveClock> steady_ = waveout::SteadyWaveClock();
  std::mutex mutex_;
  TTimePoint woke_{};
  long chunks_ = 0;
  long starved_ = 0;
  Clock::duration longestWait_{};
  Clock::duration longestLate_{};
};

// The blocks still on the device each time a track change completes (the next track playing).
struct TChanges {
  int count = 0;
  int fewestBlocks = 99;
  bool wasTrackEnd = false;

  void Look() {
    const TPlayState state = PlayState;
    if (state == psTrackEnd) wasTrackEnd = true;
    if (state == psPlaying && wasTrackEnd) {
      wasTrackEnd = false;
      ++count;
      fewestBlocks = std::min(fewestBlocks, static_cast<int>(PendingBuffers));
    }
  }
};

// A disc of Tracks audio tracks of Frames frames each, a soft tone throughout.
std::string WriteDisc(const std::filesystem::path& folder, int Tracks, int Frames) {
  std::ofstream bin(folder / "disc.bin", std::ios::binary);
  std::string sheet = "FILE \"disc.bin\" BINARY\n";
  for (int t = 0; t < Tracks; ++t) {
    const int start = t * Frames;
    char line[96];
    std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", t + 1,
                  start / 4500, start / 75 % 60, start % 75);
    sheet += line;
  }
  for (long s = 0; s < long{Tracks} * Frames * 588; ++s) {
    const auto sample = static_cast<int16_t>((s % 100) * 40 - 2000);
    const int16_t frame[2] = {sample, sample};
    bin.write(reinterpret_cast<const char*>(frame), sizeof frame);
  }
  std::ofstream(folder / "disc.cue") << sheet;
  return (folder / "disc.cue").string();
}

// The status timer's ticks until Done, noting the device's queue after every pass.
template <typename Condition>
bool RunTimer(Condition Done, std::chrono::seconds Limit, TChanges* Changes = nullptr) {
  return RunStatusTicks(Done, Limit, [Changes] {
    if (Changes) Changes->Look();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int tracks = argc > 1 ? std::atoi(argv[1]) : 8;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 117;
  const bool timed = argc > 3 && std::string(argv[3]) == "timed";
  if (tracks < 2 || frames < 1 || (argc > 3 && !timed)) {
    std::fprintf(stderr,
                 "usage: velora-boundary-stall [TRACKS (2 or more) [FRAMES_PER_TRACK [timed]]]\n");
    return 2;
  }
  char folderTemplate[] = "/tmp/velora-stall-XXXXXX";
  const std::filesystem::path folder = mkdtemp(folderTemplate);
  setenv("VELORA_DISC_IMAGES", WriteDisc(folder, tracks, frames).c_str(), 1);
  setenv("VELORA_AUDIO_DEVICE", "virtual", 1);
  setenv("VELORA_AUDIO_SPEED", "1", 1);
  unsetenv("VELORA_AUDIO_CAPTURE");
  if (timed) {
    setenv("VELORA_DISC_FAULTS", "0:timed", 1);
  } else {
    unsetenv("VELORA_DISC_FAULTS");
  }
  QuietDrive = true;

  PrepareMessageLoop();
  QCoreApplication app(argc, argv);
  auto clock = std::make_shared<TPauseClock>();
  waveout::SetVirtualDeviceClock(clock);
  int status = 0;
  {
    TPlayerEngine engine;
    if (!LoadTheDisc(engine)) {
      std::fprintf(stderr, "velora-boundary-stall: the disc did not load\n");
      status = 1;
    } else {
      const auto start = Clock::now();
      StartPlay();
      TChanges changes;
      if (!RunTimer([] { return PlayState == psStopped && PendingBuffers == 0; },
                    std::chrono::seconds(30 + tracks * frames / 25), &changes)) {
        std::fprintf(stderr, "velora-boundary-stall: playback did not end\n");
        status = 1;
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      std::printf(
          "%d tracks of %d frames (%d track changes) played in %.2f s; the audio lasts "
          "%.2f s\n",
          tracks, frames, tracks - 1, seconds, tracks * frames / 75.0);
      clock->Report();
      std::printf("track changes seen: %d; the fewest blocks on the device as one completed: %d\n",
                  changes.count, changes.fewestBlocks);
    }
  }
  std::filesystem::remove_all(folder);
  return status;
}
