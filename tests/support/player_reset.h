// The player's state back at its start-up values, for tests that run the player's commands.
#pragma once

// No disc, empty slot and tables, normal mode at track 1, tray flags clear, default settings
// for drive, AutoPlay and fast-forward step.
void ResetPlayerState();
