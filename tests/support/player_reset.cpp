/*
 * Assigns the player's global variables one by one, so that nothing an earlier test left there
 * carries over; the tables are emptied by assigning value-initialized objects.
 */
#include "tests/support/player_reset.h"

#include "player/check_play_state.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"

void ResetPlayerState() {
  PlayState = psNoDisc;
  StreamMailbox = scNone;
  ElapsedSeconds = 0;
  Tracks = {};
  ProgramList = {};
  PlayMode = pmNormal;
  CurrentTrack = 1;
  TrayOpen = false;
  TrayBusy = false;
  ActiveDrive = 0;
  AutoRun = false;
  AutoPlay = false;
  FFSpeed = 10;
  QuietDrive = true;
}
