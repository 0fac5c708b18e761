/*
 * Assigns start values to the player's shared globals; the empty braces also put ProgramList.Index
 * back to 0.
 */
#include "player/player_reset.h"

#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "player/player_commands.h"
#include "player/track_table.h"

void ResetPlayer() {
  PlayState = psNoDisc;
  StreamMailbox = scNone;
  ElapsedSeconds = 0;
  Tracks = {};
  ProgramList = {};
  PlayMode = pmNormal;
  CurrentTrack = 1;
  DriveLentToRip = false;
  TrayOpen = false;
  TrayBusy = false;
}
