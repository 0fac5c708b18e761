// The drive's read speed while the player reads from it: slow and quiet while it plays, when
// "Drive speed while playing" says quiet, and the fastest while it records.
#pragma once

// Asks the active drive for the speed of what starts now: a recording (Recording true) or
// playback. A drive that refuses reads on at the speed it has.
void SetDriveSpeedFor(bool Recording);

// The disc in the active drive is another (or the active drive is): its speeds are asked anew.
void ForgetDriveSpeeds();
