// velora-engine: plays or records a disc through the player's own engine, without a window.
// The 50 ms status timer, the player commands, the streaming thread, the effects, the wave
// output and the recorder are the player's; this file only sets them up from the command
// line and ends when the playback mode's sequence ends.
#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <vector>

#include "audio/effect_settings.h"
#include "audio/recorder.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/log.h"
#include "platform/message_loop.h"
#include "platform/stop_signals.h"
#include "player/check_play_state.h"
#include "player/disc_titles.h"
#include "player/player_commands.h"
#include "player/player_engine.h"
#include "player/rip_session.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tools/engine/engine_options.h"
#include "tools/engine/exit_status.h"

namespace {

constexpr int kTickMs = 50;
constexpr int kDiscWaitMs = 15000;

// Each effect named on the command line is switched on with its positions, as the panel's
// controls would set them.
void ApplyEffects(const EngineOptions& options) {
  for (const EffectChoice& choice : options.effects) {
    *choice.effect->On = true;
    for (std::size_t p = 0; p < choice.effect->Positions.size(); ++p)
      choice.effect->Positions[p] = choice.positions[p];
  }
  EffectSettings.RecordOn = !options.recordFile.empty();
  EffectSettings.RecordFileName = options.recordFile;
}

// A line for each text of the disc's CD-Text that it has: "disc title: ...", or under a
// track's line "  title: ...".
void ReportTexts(const char* indent, const std::string& title, const std::string& performer) {
  if (!title.empty()) std::printf("%stitle: %s\n", indent, title.c_str());
  if (!performer.empty()) std::printf("%sperformer: %s\n", indent, performer.c_str());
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
  // The play button shows its picture, and the track is reported, before the play command
  // picks the program's entry: the first entry must already be the current track.
  CurrentTrack = options.mode == pmProgram ? options.program.front() : options.track;
  ProgramList.Count = static_cast<int32_t>(options.program.size());
  ProgramList.Index = 0;
  for (std::size_t i = 0; i < options.program.size(); ++i)
    ProgramList.Items[i] = options.program[i];
  StartPlay();
  return true;
}

// Rips the loaded disc as --rip asks, telling the progress: on a terminal a percentage line
// rewritten in place, otherwise a line per track. A stop signal cancels the rip.
int Rip(const EngineOptions& options) {
  TRipOptions rip;
  rip.Folder = options.ripFolder;
  rip.Format = options.ripWav ? TRipFormat::kWav : TRipFormat::kFlac;
  rip.Secure = options.secure;
  rip.ReadOffset = options.readOffset.value_or(ReadOffsetSetting(DriveModel()));
  const bool terminal = isatty(STDERR_FILENO) != 0;
  int lastTrack = 0;
  int lastPercent = -1;
  TRipSession* running = nullptr;
  TRipSession session(rip, [&](const TRipProgress& progress) {
    if (platform::StopSignal() != 0) running->Cancel();
    const int percent = static_cast<int>(progress.DiscDone * 100);
    if (terminal && percent != lastPercent) {
      std::fprintf(stderr, "\rtrack %02d of %02d: %3d%%  disc: %3d%%", progress.Track,
                   progress.TrackCount, static_cast<int>(progress.TrackDone * 100), percent);
    }
    if (!terminal && progress.Track != lastTrack) {
      std::printf("ripping track %02d\n", progress.Track);
      std::fflush(stdout);
    }
    lastTrack = progress.Track;
    lastPercent = percent;
  });
  running = &session;
  const TRipResult result = session.Run();
  if (terminal) std::fputc('\n', stderr);
  for (const TRipTrack& track : result.Tracks)
    std::printf("%s  CRC32 %08X  AccurateRip v1 %08X v2 %08X\n", track.FileName.c_str(),
                track.Crc32, track.AccurateRipV1, track.AccurateRipV2);
  if (!result.LogName.empty())
    std::printf("log: %s/%s\n", rip.Folder.c_str(), result.LogName.c_str());
  std::fflush(stdout);
  switch (result.Status) {
    case TRipResult::kDone:
      for (const TRipTrack& track : result.Tracks)
        if (track.Unreadable.Frames > 0) return kExitUnreadableBlocks;
      return kExitDone;
    case TRipResult::kCancelled:
      std::fprintf(stderr, "velora-engine: the rip was cancelled\n");
      return kExitSignalBase + platform::StopSignal();
    case TRipResult::kFailed: break;
  }
  std::fprintf(stderr, "velora-engine: the rip failed: %s\n", result.Error.c_str());
  return result.Error == kRipDiscUnreadable ? kExitDisc : kExitWaveFileFailed;
}

// Finds the drive's read offset and keeps it as its setting.
int FindOffset() {
  TRipSession session({}, {});
  const TOffsetSearch search = session.FindReadOffset();
  if (!search.Found) {
    std::fprintf(stderr, "velora-engine: the read offset was not found: %s\n",
                 search.Error.c_str());
    return kExitDisc;
  }
  const std::string model = DriveModel();
  std::printf("read offset of %s: %+d samples\n", model.c_str(), search.Offset);
  std::fflush(stdout);
  return SaveReadOffsetSetting(model, search.Offset) ? kExitDone : kExitWaveFileFailed;
}

class EngineRun {
 public:
  explicit EngineRun(const EngineOptions& options) : options_(options) {
    QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, [this] { Finish(kExitDone); });
    discWait_.setSingleShot(true);
    QObject::connect(&discWait_, &QTimer::timeout, [this] {
      if (started_) return;
      // A disc whose titles are still awaited plays without them.
      if (PlayState == psStopped) {
        Start();
        return;
      }
      std::fprintf(stderr, "velora-engine: no disc with audio tracks in drive %d\n",
                   options_.drive);
      Finish(kExitDisc);
    });
  }

  // Runs the status timer until the sequence ends; the exit status. The recording may still
  // be open: the caller stops it.
  int Exec() {
    tick_.start(kTickMs);
    discWait_.start(kDiscWaitMs);
    // The first tick (which loads the disc) at once, not a tick later.
    QTimer::singleShot(0, [this] { Tick(); });
    return QCoreApplication::exec();
  }

  // The recording was opened (its file holds a header at least).
  bool recordingStarted() const { return recordingStarted_; }

 private:
  void Tick() {
    // A rip runs the message loop within its tick: the ticks that come meanwhile wait for it.
    if (finished_ || ticking_) return;
    ticking_ = true;
    TickOnce();
    ticking_ = false;
  }

  void TickOnce() {
    if (const int signal = platform::StopSignal()) {
      std::fprintf(stderr, "velora-engine: stopped by signal %d\n", signal);
      Finish(kExitSignalBase + signal);
      return;
    }
    if (draining_) {
      if (PendingBuffers == 0 || --drainTicksLeft_ <= 0) Finish(kExitDone);
      return;
    }
    // Before the player moves on: after a short write every further block would fail too.
    if (RecordCutShort) {
      if (RecordedBytes == 0) {
        std::fprintf(stderr, "velora-engine: no sound could be written into %s\n",
                     options_.recordFile.c_str());
        Finish(kExitWaveFileFailed);
      } else {
        std::fprintf(stderr,
                     "velora-engine: a block could not be written whole into %s (disk full or "
                     "file too large); the recording ends there\n",
                     options_.recordFile.c_str());
        Finish(kExitWaveFileCutShort);
      }
      return;
    }
    CheckPlayState();
    // --seconds counts from the first sound: a slow drive's loading does not eat it up.
    if (options_.seconds && !deadlineStarted_ && Sounded()) {
      deadlineStarted_ = true;
      deadline_.start(static_cast<int>(*options_.seconds * 1000));
    }
    if (!started_) {
      // The disc's titles from the lookup service are reported with the tracks: they are
      // awaited, as long as the lookup's time-out lets them.
      if (PlayState == psStopped && !TitleLookupPending()) Start();
      return;
    }
    if (PlayState == psStopped) {
      // The device still holds about a second of sound; closing it now would cut that off.
      draining_ = true;
      drainTicksLeft_ = kDrainTicks;
    }
    if (PlayState == psNoDisc) {
      std::fprintf(stderr, "velora-engine: the disc could not be read any more\n");
      Finish(kExitDisc);
    }
  }

  void Start() {
    started_ = true;
    ReportTexts("disc ", DiscTitles.Title, DiscTitles.Performer);
    if (options_.findOffset) {
      Finish(FindOffset());
      return;
    }
    if (!options_.ripFolder.empty()) {
      Finish(Rip(options_));
      return;
    }
    if (!StartSequence(options_)) {
      Finish(kExitDisc);
    } else if (EffectSettings.RecordOn && !Recording) {
      std::fprintf(stderr, "velora-engine: cannot record into %s\n", options_.recordFile.c_str());
      Finish(kExitWaveFileFailed);  // the message above it says why
    } else {
      recordingStarted_ = EffectSettings.RecordOn;
    }
  }

  // Sound has gone to the device or into the recording.
  static bool Sounded() { return SubmittedBytes > 0 || RecordedBytes > 0; }

  // Ends the message loop; nothing the timers do afterwards may start anything. A run that
  // ends well, or by a signal, before a sound was played or recorded says so; the first fails.
  // A rip tells its own end.
  void Finish(int status) {
    if (finished_) return;
    finished_ = true;
    if (options_.ripFolder.empty() && !options_.findOffset &&
        (status == kExitDone || status > kExitSignalBase) && !Sounded()) {
      std::fprintf(stderr, "velora-engine: the run ended before any sound was %s\n",
                   EffectSettings.RecordOn ? "recorded" : "played");
      if (status == kExitDone) status = kExitNothingPlayed;
    }
    QCoreApplication::exit(status);
  }

  // Waiting for the device at the end: its blocks take 213 ms each at normal speed, so ten
  // seconds cover them with room; a device that stops handing blocks back is given up on.
  static constexpr int kDrainTicks = 10000 / kTickMs;

  const EngineOptions& options_;
  QTimer tick_;
  QTimer deadline_;
  QTimer discWait_;
  bool started_ = false;
  bool finished_ = false;
  bool deadlineStarted_ = false;
  bool draining_ = false;
  int drainTicksLeft_ = 0;
  bool ticking_ = false;
  bool recordingStarted_ = false;
};

// What the recording holds, told after the stop; the run's status, or the recording's own.
int ReportRecording(const EngineOptions& options, int status) {
  std::printf("recorded %d bytes of sound into %s\n", RecordedBytes.load(),
              options.recordFile.c_str());
  const TUnreadableFrames& unreadable = UnreadableFrames;
  if (unreadable.Frames > 0) {
    std::fprintf(stderr,
                 "velora-engine: %d unreadable frames went into the recording as silence; disc "
                 "frames",
                 unreadable.Frames);
    for (int i = 0; i < unreadable.RangeCount; ++i) {
      std::fprintf(stderr, " %lld-%lld", static_cast<long long>(unreadable.Ranges[i].FirstFrame),
                   static_cast<long long>(unreadable.Ranges[i].LastFrame));
    }
    std::fprintf(stderr, "%s\n",
                 unreadable.RangeCount == TUnreadableFrames::kMaxRanges ? " ..." : "");
  }
  if (RecordFinishFailed) {
    std::fprintf(stderr, "velora-engine: the wave file %s could not be finished\n",
                 options.recordFile.c_str());
  }
  if (status != kExitDone) return status;
  if (RecordFinishFailed) return kExitWaveFileFailed;
  if (unreadable.Frames > 0) return kExitUnreadableBlocks;
  return kExitDone;
}

void ReportTrackStarts() {
  SetPlayButtonPictureHandler([](const char* picture) {
    if (std::string(picture) == "BMPPAUSE") {
      std::printf("track %02d\n", CurrentTrack);
      if (Tracks.Entries[CurrentTrack].PreEmphasis)
        std::printf("  pre-emphasis: played through the de-emphasis filter\n");
      ReportTexts("  ", DiscTitles.TrackTitles[CurrentTrack],
                  DiscTitles.TrackPerformers[CurrentTrack]);
    }
    std::fflush(stdout);
  });
}

}  // namespace

int main(int argc, char** argv) {
  PrepareMessageLoop();
  QCoreApplication app(argc, argv);
  const EngineOptions options = ParseEngineOptions(argc, argv);
  if (options.verbose) platform::SetLogThreshold(platform::LogLevel::debug);
  platform::CatchStopSignals();

  TPlayerEngine engine;
  engine.FindDrives();
  if (DriveCount == 0) return kExitDisc;
  if (options.drive >= DriveCount) {
    std::fprintf(stderr, "velora-engine: there is no drive %d (%d found)\n", options.drive,
                 DriveCount);
    return kExitBadArguments;
  }
  ActiveDrive = options.drive;
  AutoPlay = false;
  ApplyEffects(options);
  ReportTrackStarts();
  const bool silent =
      !options.recordFile.empty() || !options.ripFolder.empty() || options.findOffset;
  if (!engine.Start(silent ? TEngineSound::kRecordingOnly : TEngineSound::kDevice)) {
    std::fprintf(stderr, "velora-engine: no sound device could be opened\n");
    return kExitNoSoundDevice;
  }

  LoadLookUpSetting();
  StartTitleLookup();
  int status = kExitDone;
  bool recorded = false;
  {
    EngineRun run(options);
    status = run.Exec();
    // Whatever ended the run, the streaming thread halts and the recording gets its true size
    // before the program ends. The timers live on but do nothing once the run has finished.
    engine.Stop();
    recorded = run.recordingStarted();
  }
  EndTitleLookup();
  if (recorded) status = ReportRecording(options, status);
  return status;
}
