// A second start of the player hands over to the copy that runs: it asks that copy, through
// its media controls on the session bus (org.mpris.MediaPlayer2.Raise), to bring its window to
// the front, out of the notification area too.
#pragma once

// Waits at most about two seconds for the answer. False without a session bus, or when no copy
// answers there.
bool RaiseRunningCopy();
