#include "player/check_play_state.h"

#include "audio/vis_feed.h"
#include "cdrom/drive_list.h"
#include "player/player_commands.h"
#include "player/track_table.h"

namespace {

bool& Checking() {
  static bool checking = false;
  return checking;
}

class CheckingScope {
 public:
  CheckingScope() { Checking() = true; }
  ~CheckingScope() { Checking() = false; }
  CheckingScope(const CheckingScope&) = delete;
  CheckingScope& operator=(const CheckingScope&) = delete;
};

bool SequenceEnded(int32_t track, int32_t index) {
  switch (PlayMode) {
    case pmNormal: return CurrentTrack == track;
    case pmProgram: return ProgramList.Index == index;
    default: return false;
  }
}

void MoveOnAfterTrackEnd() {
  const int32_t track = CurrentTrack;
  const int32_t index = ProgramList.Index;
  RunPlayerCommand(pcNext);
  if (SequenceEnded(track, index)) {
    StopPlay();
  } else {
    StartPlay();
  }
}

void StopAfterReadError() {
  StopPlay();
  PlayState = psNoDisc;
  TrayOpen = true;
  if (VisRunning) StopVisPlugin();
}

void PollForDisc() {
  if (TrayBusy || DriveCount < 1 || !CdRom || !CdRom->TestUnitReady()) return;
  TrayOpen = false;
  LoadDisc();
}

}  // namespace

void CheckPlayState() {
  if (Checking()) return;
  CheckingScope scope;
  switch (PlayState.load()) {
    case psTrackEnd: MoveOnAfterTrackEnd(); break;
    case psReadError: StopAfterReadError(); break;
    case psNoDisc: PollForDisc(); break;
    case psPlaying:
    case psStopped: break;
  }
}
