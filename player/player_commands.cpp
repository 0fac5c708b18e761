#include "player/player_commands.h"

#include <algorithm>
#include <limits>
#include <random>
#include <utility>

#include "audio/recorder.h"
#include "audio/wave_out.h"
#include "platform/cd_audio.h"
#include "platform/message_loop.h"
#include "player/drive_speed.h"
#include "player/silence_report.h"
#include "player/track_table.h"
#include "settings/settings.h"

TPlayMode PlayMode = pmNormal;
TProgramList ProgramList;
int32_t CurrentTrack = 1;
bool DriveLentToRip = false;

namespace {

std::function<void(const char*)>& PlayButtonPicture() {
  static std::function<void(const char*)> handler;
  return handler;
}

void ShowPlayButtonPicture(const char* name) {
  if (PlayButtonPicture() && !DriveLentToRip) PlayButtonPicture()(name);
}

// Uniform over 1..Count; seeded once from the system, so every run shuffles differently.
int32_t RandomTrack() {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(1, Tracks.Count)(generator);
}

// FFSpeed seconds in frames; a huge setting saturates rather than overflow.
int32_t SkipStep() {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{FFSpeed} * kFramesPerSecond, -kMax, kMax));
}

// The streaming thread may itself wait for the wave output, whose blocks come back through
// this thread's messages: those go on being handled, the user's input waits.
void WaitForEmptySlot() {
  const TBusyScope busy;
  while (StreamMailbox.load(std::memory_order_acquire) != scNone)
    HandleMessages(true);
}

// What plays, or is paused, is not to be heard any more once a command asks for something
// else. Between two tracks of a sequence (psTrackEnd) the old track's last blocks are still to
// be heard; stopped, the device holds nothing.
TQueuedSound QueuedOnCommand() {
  const bool heard = PlayState == psPlaying || PlayState == psPaused;
  return heard ? TQueuedSound::kDrop : TQueuedSound::kKeep;
}

bool IsTrackOnDisc(int32_t track) {
  return track >= 1 && track <= Tracks.Count;
}

// A program entry can name a track the present disc does not have (the list survives a
// change of disc). Its range is empty: the streaming thread ends it at once, so the sequence
// moves on without reading a slot an earlier disc left.
void LoadRangeOf(int32_t track) {
  const TQueuedSound queued = QueuedOnCommand();
  if (IsTrackOnDisc(track)) {
    const TTrackEntry& entry = Tracks.Entries[track];
    PostLoadRange(entry.StartFrame, entry.LengthFrames, entry.PreEmphasis, queued);
  } else {
    PostLoadRange(0, 0, false, queued);
  }
}

void StepNext() {
  switch (PlayMode) {
    case pmNormal:
      if (CurrentTrack < Tracks.Count) ++CurrentTrack;
      break;
    case pmRepeatOne: break;
    case pmRepeatAll: CurrentTrack = CurrentTrack < Tracks.Count ? CurrentTrack + 1 : 1; break;
    case pmRandom: CurrentTrack = RandomTrack(); break;
    case pmProgram:
      if (ProgramList.Count > 0) {
        if (ProgramList.Index + 1 < ProgramList.Count) ++ProgramList.Index;
        CurrentTrack = ProgramList.Items[ProgramList.Index];
      }
      break;
  }
}

void StepPrevious() {
  switch (PlayMode) {
    case pmNormal:
      if (CurrentTrack > 1) --CurrentTrack;
      break;
    case pmRepeatOne: break;
    case pmRepeatAll: CurrentTrack = CurrentTrack > 1 ? CurrentTrack - 1 : Tracks.Count; break;
    case pmRandom: CurrentTrack = RandomTrack(); break;
    case pmProgram:
      if (ProgramList.Count > 0) {
        if (ProgramList.Index > 0) --ProgramList.Index;
        CurrentTrack = ProgramList.Items[ProgramList.Index];
      }
      break;
  }
}

void Stop() {
  const TQueuedSound queued = QueuedOnCommand();
  PlayState = psStopped;
  PostStreamCommand(scHalt, queued);
  ProgramList.Index = 0;
  const bool recorded = Recording;
  StopRecording();
  if (recorded) ReportSilencedStretches();
}

void Play() {
  const bool program = PlayMode == pmProgram;
  if (program && ProgramList.Count > 0) CurrentTrack = ProgramList.Items[ProgramList.Index];
  LoadRangeOf(CurrentTrack);
  StartRecording();
  SetDriveSpeedFor(Recording.load());
  // Blocks that go to the sound device need it open, or the stream would race through the
  // disc in silence: a device missing since start-up is tried once more.
  if (!Recording.load() && !WaveOutputReady()) {
    ShowPlayButtonPicture("BMPPLAY");
    Stop();
    return;
  }
  PlayState = program && ProgramList.Count == 0 ? psTrackEnd : psPlaying;
}

// The state the pause was taken from: playing, or between two tracks of a sequence, which
// moves on after the resume.
TPlayState PausedFrom = psPlaying;

// The halt hands the block the stream has in hand to the held device (or the recording)
// before the stream idles, so the next block it reads after the resume is the next frame.
void Pause() {
  const TPlayState from = PlayState;
  if (from != psPlaying && from != psTrackEnd) return;
  PausedFrom = from;
  PlayState = psPaused;
  ACMWaveOut1.Pause();
  PostStreamCommand(scHalt);
}

void Resume() {
  if (PlayState != psPaused) return;
  ACMWaveOut1.Restart();
  PlayState = PausedFrom;
}

}  // namespace

void PostStreamCommand(TStreamCommand Cmd, TQueuedSound Queued) {
  WaitForEmptySlot();
  const bool drop = Queued == TQueuedSound::kDrop;
  // Quiet now, and the block the stream has in hand goes to the held device without waiting
  // for room, so the handshake ends at once; the stream's reset drops it with the rest.
  if (drop) ACMWaveOut1.Pause();
  DropQueuedSound = drop;
  StreamMailbox.store(Cmd, std::memory_order_release);
  WaitForEmptySlot();
}

void PostLoadRange(int32_t Start, int32_t Length, bool PreEmphasis, TQueuedSound Queued) {
  WaitForEmptySlot();
  RangeStart = Start;
  RangeLength = Length;
  RangePreEmphasis = PreEmphasis;
  PostStreamCommand(scLoadRange, Queued);
}

void PostSkip(int32_t Frames) {
  WaitForEmptySlot();
  SkipFrames = Frames;
  PostStreamCommand(scSkip, QueuedOnCommand());
}

void RunPlayerCommand(TPlayerCommand Cmd) {
  if (DriveLentToRip) return;
  const TBusyScope busy;
  switch (Cmd) {
    case pcFastForward: PostSkip(SkipStep()); break;
    case pcReverse: PostSkip(-SkipStep()); break;
    case pcPlay: Play(); break;
    case pcStop: Stop(); break;
    case pcPause: Pause(); break;
    case pcResume: Resume(); break;
    case pcNext:
      if (PlayState != psPlaying && PlayState != psTrackEnd) return;
      StepNext();
      LoadRangeOf(CurrentTrack);
      break;
    case pcPrevious:
      if (PlayState != psPlaying) return;
      StepPrevious();
      LoadRangeOf(CurrentTrack);
      break;
    case pcRewindToFirst:
      CurrentTrack = 1;
      ProgramList.Index = 0;
      break;
  }
}

void StartPlay() {
  ShowPlayButtonPicture("BMPPAUSE");
  RunPlayerCommand(pcPlay);
}

void StopPlay() {
  ShowPlayButtonPicture("BMPPLAY");
  RunPlayerCommand(pcStop);
}

void StopWhatPlays() {
  if (PlayState == psPlaying || PlayState == psPaused || PlayState == psTrackEnd) StopPlay();
}

void PausePlay() {
  ShowPlayButtonPicture("BMPPLAY");
  RunPlayerCommand(pcPause);
}

void ResumePlay() {
  ShowPlayButtonPicture("BMPPAUSE");
  RunPlayerCommand(pcResume);
}

void PlayOrPause() {
  switch (PlayState.load()) {
    case psPlaying:
    case psTrackEnd: PausePlay(); break;
    case psPaused: ResumePlay(); break;
    case psStopped: StartPlay(); break;
    case psNoDisc:
    case psReadError: break;
  }
}

void SetPlayButtonPictureHandler(std::function<void(const char* ResourceName)> Handler) {
  PlayButtonPicture() = std::move(Handler);
}
