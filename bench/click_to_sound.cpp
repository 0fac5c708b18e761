// How long after a click the sound the click asked for is heard, for Stop (silence), Next (the
// next track's first sample) and a seek through the media controls' way of seeking (a skip of
// the stream: the first sample from the new place). The sound device is a stand-in that plays
// by the machine's steady clock, at real time, in the wave output's chunks, and notes when each
// chunk starts and ends and which frame of which track it begins with; the disc is made up so
// that every frame's samples name their track and their frame. Each click comes while the
// device holds its full queue, two seconds into a track, and is measured a few times.
//   velora-click-to-sound [REPEATS]     default 5
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/stream_state.h"
#include "audio/wave_out.h"
#include "platform/cd_audio.h"
#include "platform/message_loop.h"
#include "platform/waveout/device_choice.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/player_engine.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "status_ticks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTrackFrames = 75 * 20;

struct TChunk {
  Clock::time_point start, end;
  int16_t frame, track;  // of its first sample
};

std::mutex HeardLock;
std::vector<TChunk> Heard;

// Plays each chunk by the steady clock; a reset's interruption ends the chunk at once.
class TTimedSink : public waveout::TWaveSink {
 public:
  bool Play(const uint8_t* Data, uint32_t Length) override {
    TChunk chunk{};
    chunk.start = Clock::now();
    std::memcpy(&chunk.frame, Data, 2);
    std::memcpy(&chunk.track, Data + 2, 2);
    const auto end =
        chunk.start + std::chrono::microseconds(uint64_t{Length} * 1000000 / kBytesPerSecond);
    {
      std::unique_lock lock(mutex_);
      wake_.wait_until(lock, end, [this] { return interrupted_; });
    }
    chunk.end = std::min(Clock::now(), end);
    std::lock_guard lock(HeardLock);
    Heard.push_back(chunk);
    return true;
  }
  uint32_t Unplayed() override { return 0; }
  void Drop() override {
    std::lock_guard lock(mutex_);
    interrupted_ = false;
  }
  void Interrupt() override {
    {
      std::lock_guard lock(mutex_);
      interrupted_ = true;
    }
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool interrupted_ = false;
};

// Two tracks; every sample's left value is its frame's number in the track, the right one
// the track's number.
std::string WriteDisc(const std::filesystem::path& folder) {
  std::ofstream bin(folder / "disc.bin", std::ios::binary);
  std::string sheet = "FILE \"disc.bin\" BINARY\n";
  for (int t = 0; t < 2; ++t) {
    const int start = t * kTrackFrames;
    char line[96];
    std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n", t + 1,
                  start / 4500, start / 75 % 60, start % 75);
    sheet += line;
    for (int f = 0; f < kTrackFrames; ++f) {
      const int16_t sample[2] = {static_cast<int16_t>(f), static_cast<int16_t>(t + 1)};
      for (std::size_t s = 0; s < kFrameBytes / 4; ++s)
        bin.write(reinterpret_cast<const char*>(sample), sizeof sample);
    }
  }
  std::ofstream(folder / "disc.cue") << sheet;
  return (folder / "disc.cue").string();
}

std::vector<TChunk> HeardSince(Clock::time_point Click) {
  std::lock_guard lock(HeardLock);
  std::vector<TChunk> since;
  for (const TChunk& chunk : Heard)
    if (chunk.end > Click) since.push_back(chunk);
  return since;
}

double Ms(Clock::duration Duration) {
  return std::chrono::duration<double, std::milli>(Duration).count();
}

struct TClick {
  const char* name;
  std::function<void()> command;
  // The time from the click until the sound it asked for, from the chunks heard since.
  std::function<double(const std::vector<TChunk>&, Clock::time_point, int16_t)> measure;
};

// Silence: the end of the last chunk heard.
double UntilSilence(const std::vector<TChunk>& Chunks, Clock::time_point Click, int16_t) {
  return Chunks.empty() ? 0.0 : Ms(Chunks.back().end - Click);
}

// The start of the first chunk of track 2.
double UntilTrack2(const std::vector<TChunk>& Chunks, Clock::time_point Click, int16_t) {
  for (const TChunk& chunk : Chunks)
    if (chunk.track == 2) return Ms(std::max(chunk.start, Click) - Click);
  return -1;
}

// The start of the first chunk that begins past where the stream had read to at the click.
double UntilJump(const std::vector<TChunk>& Chunks, Clock::time_point Click, int16_t ReadTo) {
  for (const TChunk& chunk : Chunks)
    if (chunk.frame > ReadTo) return Ms(std::max(chunk.start, Click) - Click);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
  if (repeats < 1) {
    std::fprintf(stderr, "usage: velora-click-to-sound [REPEATS]\n");
    return 2;
  }
  char folderTemplate[] = "/tmp/velora-click-XXXXXX";
  const std::filesystem::path folder = mkdtemp(folderTemplate);
  setenv("VELORA_DISC_IMAGES", WriteDisc(folder).c_str(), 1);
  unsetenv("VELORA_DISC_FAULTS");
  waveout::SetSinkOpener([](std::unique_ptr<waveout::TWaveSink>& Sink) {
    Sink = std::make_unique<TTimedSink>();
    return waveout::MMSYSERR_NOERROR;
  });

  PrepareMessageLoop();
  QCoreApplication app(argc, argv);
  int status = 0;
  {
    TPlayerEngine engine;
    if (!LoadTheDisc(engine)) {
      std::fprintf(stderr, "velora-click-to-sound: the disc did not load\n");
      return 1;
    }
    FFSpeed = 5;
    const TClick clicks[] = {
        {"Stop", [] { StopPlay(); }, UntilSilence},
        {"Next", [] { RunPlayerCommand(pcNext); }, UntilTrack2},
        // As the media controls seek: five seconds on from where the stream is.
        {"Seek", [] { PostSkip(5 * kFramesPerSecond); }, UntilJump},
    };
    for (const TClick& click : clicks) {
      std::vector<double> times;
      for (int r = 0; r < repeats && status == 0; ++r) {
        CurrentTrack = 1;
        StartPlay();
        if (!RunStatusTicks([] { return ElapsedSeconds >= 2 && PendingBuffers >= 5; },
                            std::chrono::seconds(30))) {
          std::fprintf(stderr, "velora-click-to-sound: playing did not start\n");
          status = 1;
          break;
        }
        const auto readTo = static_cast<int16_t>(ElapsedSeconds * kFramesPerSecond + 16);
        const auto at = Clock::now();
        click.command();
        // A second after the click shows what it brought.
        RunStatusTicks([at] { return Clock::now() > at + std::chrono::milliseconds(1500); },
                       std::chrono::seconds(5));
        times.push_back(click.measure(HeardSince(at), at, readTo));
        StopPlay();
        RunStatusTicks([] { return PendingBuffers == 0; }, std::chrono::seconds(5));
      }
      std::sort(times.begin(), times.end());
      if (times.empty()) continue;
      std::printf("%-5s click to sound: median %8.2f ms, worst %8.2f ms (%zu clicks)\n", click.name,
                  times[times.size() / 2], times.back(), times.size());
    }
  }
  waveout::SetSinkOpener({});
  std::filesystem::remove_all(folder);
  return status;
}
