#include "player/check_play_state.h"

#include "audio/recorder.h"
#include "audio/vis_feed.h"
#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/track_table.h"

namespace {

bool SequenceEnded(int32_t track, int32_t index) {
  switch (PlayMode) {
    case pmNormal: return CurrentTrack == track;
    case pmProgram: return ProgramList.Index == index;
    default: return false;
  }
}

// A recording that could not take a whole block (a full disk, a size limit) would fail again
// at every following track: the player stops and says why, once.
void StopAfterRecordCutShort() {
  StopPlay();
  RecordCutShort.store(false);
  ShowMessage(RecordCutShortText());
}

void MoveOnAfterTrackEnd() {
  if (RecordCutShort.load()) {
    StopAfterRecordCutShort();
    return;
  }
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
  // A tick that comes while a command waits for the streaming thread or a drive (this check's
  // own, too) leaves the state to the next tick after it: no command starts inside another.
  if (Busy()) return;
  const TBusyScope busy;
  switch (PlayState.load()) {
    case psTrackEnd: MoveOnAfterTrackEnd(); break;
    case psReadError: StopAfterReadError(); break;
    case psNoDisc: PollForDisc(); break;
    case psPlaying:
    case psPaused:
    case psStopped: break;
  }
}
