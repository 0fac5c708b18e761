// Stop requests from outside a windowless run: SIGINT, SIGTERM and SIGHUP are turned into a
// flag the program's timer polls, so such a run ends through its usual stop and leaves its
// files finished.
#pragma once

namespace platform {

// From now on the first SIGINT, SIGTERM or SIGHUP is only noted (one the program was started
// ignoring stays ignored); a second one of the same kind ends the program as usual, so a stop
// that cannot finish can still be forced. SIGXFSZ is ignored too (IgnoreFileSizeSignal).
void CatchStopSignals();

// SIGXFSZ ignored: a write past the file size limit then fails like one onto a full disk (and
// is reported as such) instead of ending the program.
void IgnoreFileSizeSignal();

// The first stop signal caught, 0 while there is none.
int StopSignal();

}  // namespace platform
