// The status timer's reaction to the player state: move on when a track has ended, stop after
// a read failure, and while there is no disc ask the drive whether one is ready.
#pragma once

#include "cdrom/drive_list.h"  // TrayOpen, TrayBusy

// Runs on every tick of the 50 ms status timer. A tick handled while the user-interface thread
// is busy with a command (an earlier tick's included) does nothing, so one track end never
// moves on by two tracks and no command runs inside another. A track end that a recording cut
// short (a full disk, a size limit) stops the player, in every mode, and says why.
void CheckPlayState();
