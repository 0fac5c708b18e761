// velora-engine: plays or records a disc through the player's own engine, without a window.
// The 50 ms status timer, the player commands, the streaming thread, the effects, the wave
// output and the recorder are the player's; this file only sets them up from the command
// line and ends when the playback mode's sequence ends.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/ACMWaveOut.h"
#include "audio/VOBU.h"
#include "audio/effect_settings.h"
#include "audio/recorder.h"
#include "cdrom/drive_list.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tools/engine/engine_options.h"

namespace {

constexpr int kTickMs = 50;
constexpr int kDiscWaitMs = 15000;

void ApplyEffects(const EngineOptions& options) {
  EffectSettings.VocalCancelOn = options.vocal;
  if (options.eq) {
    EffectSettings.EqualizerOn = true;
    for (int b = 0; b < kEqBands; ++b)
      EffectSettings.BandPositions[b] = (*options.eq)[b];
  }
  if (options.key) {
    EffectSettings.KeyShiftOn = true;
    EffectSettings.KeyPosition = *options.key;
  }
  if (options.echo) {
    EffectSettings.EchoOn = true;
    EffectSettings.EchoPosition = *options.echo;
  }
  EffectSettings.RecordOn = !options.recordFile.empty();
  EffectSettings.RecordFileName = options.recordFile;
}

// Checks the track choice against the loaded disc and starts playing.
bool StartSequence(const EngineOptions& options) {
  std::vector<int> named = options.program;
  named.push_back(options.track);
  for (int track : named) {
    if (track > Tracks.Count) {
      std::fprintf(stderr, "velora-engine: the disc has %d audio tracks; there is no track %d\n",
                   Tracks.Count, track);
      return false;
    }
  }
  PlayMode = options.mode;
  CurrentTrack = options.track;
  ProgramList.Count = static_cast<int32_t>(options.program.size());
  for (std::size_t i = 0; i < options.program.size(); ++i)
    ProgramList.Items[i] = options.program[i];
  StartPlay();
  if (EffectSettings.RecordOn && !Recording) return false;  // the message says why
  return true;
}

class EngineRun {
 public:
  explicit EngineRun(const EngineOptions& options) : options_(options) {}

  // Runs the status timer until the sequence ends; the exit status.
  int Exec() {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    timer.start(kTickMs);
    if (options_.seconds) {
      QTimer::singleShot(static_cast<int>(*options_.seconds * 1000), [this] { Finish(0); });
    }
    QTimer::singleShot(kDiscWaitMs, [this] {
      if (started_) return;
      std::fprintf(stderr, "velora-engine: no disc with audio tracks in drive %d\n",
                   options_.drive);
      Finish(1);
    });
    return QCoreApplication::exec();
  }

 private:
  void Tick() {
    CheckPlayState();
    if (!started_) {
      if (PlayState != psStopped) return;
      started_ = true;
      if (!StartSequence(options_)) Finish(1);
      return;
    }
    if (PlayState == psStopped) Finish(0);
    if (PlayState == psNoDisc) {
      std::fprintf(stderr, "velora-engine: the disc could not be read any more\n");
      Finish(1);
    }
  }

  void Finish(int status) {
    if (PlayState != psStopped) StopPlay();
    QCoreApplication::exit(status);
  }

  const EngineOptions& options_;
  bool started_ = false;
};

void ReportTrackStarts() {
  SetPlayButtonPictureHandler([](const char* picture) {
    if (std::string(picture) == "BMPPAUSE") std::printf("track %02d\n", CurrentTrack);
    std::fflush(stdout);
  });
}

}  // namespace

int main(int argc, char** argv) {
  PrepareMessageLoop();
  QCoreApplication app(argc, argv);
  const EngineOptions options = ParseEngineOptions(argc, argv);

  FindCdRomDrives();
  if (DriveCount == 0) return 1;
  if (options.drive >= DriveCount) {
    std::fprintf(stderr, "velora-engine: there is no drive %d (%d found)\n", options.drive,
                 DriveCount);
    return 2;
  }
  ActiveDrive = options.drive;
  AutoPlay = false;
  SelectActiveDrive(ActiveDrive);
  ApplyEffects(options);
  ReportTrackStarts();
  if (options.recordFile.empty()) OpenWaveOutput();

  int status = 0;
  {
    VOBU stream;
    status = EngineRun(options).Exec();
  }
  ACMWaveOut1.Close();
  HandleMessages(false);
  if (!options.recordFile.empty() && status == 0) {
    std::printf("recorded %d bytes of sound into %s\n", RecordedBytes.load(),
                options.recordFile.c_str());
  }
  return status;
}
