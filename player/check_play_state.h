// The status timer's reaction to the player state: move on when a track has ended, stop after
// a read failure, and while there is no disc ask the drive whether one is ready.
#pragma once

#include "cdrom/drive_list.h"  // TrayOpen, TrayBusy

// Runs on every tick of the 50 ms status timer. A tick handled inside an earlier tick's
// handshake does nothing, so one track end never moves on by two tracks.
void CheckPlayState();
