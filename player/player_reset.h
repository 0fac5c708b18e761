// The player's state at its start-up values, in one place: start-up sets it so, and tests
// that run the player's commands put it back so.
#pragma once

// No disc, an empty mailbox, no tracks, an empty program list, normal mode at track 1, the
// tray flags clear. The settings are left alone: they are loaded, not reset.
void ResetPlayer();
