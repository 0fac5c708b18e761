// The exit statuses of velora-engine, one for each way a run can end; its --help text, its
// manual page and the README's section on the engine tool list them.
#pragma once

enum EngineExitStatus : int {
  kExitDone = 0,              // the sequence ended, or --seconds ran out
  kExitDisc = 1,              // no drive or disc, no such track, or the disc became unreadable
  kExitBadArguments = 2,      // a bad command line (engine_options ends with it)
  kExitWaveFileFailed = 3,    // the wave file could not be created, written at all or finished
  kExitWaveFileCutShort = 4,  // a block could not be written whole: full disk, size limit
  kExitUnreadableBlocks = 5,  // recorded, with unreadable blocks as silence in it
  kExitNoSoundDevice = 6,     // the wave device would not open
  kExitNothingPlayed = 7,     // the run ended before any sound was played or recorded
};

// Stopped by signal N (SIGHUP, SIGINT, SIGTERM): the status is this plus N, as a shell reports
// a program the signal ended, but the recording is finished.
inline constexpr int kExitSignalBase = 128;
