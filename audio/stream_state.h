// The words the user-interface thread and the streaming thread share, without a lock. Each is
// one atomic 32-bit word; the mailbox is written with release and read with acquire, so the
// arguments written before a command are seen with it.
#pragma once

#include <atomic>
#include <cstdint>

enum TPlayState : int32_t {
  psPlaying = 0,
  psStopped = 1,
  psNoDisc = 2,
  psTrackEnd = 3,
  psReadError = 4,
  // Written by the user-interface thread only: the stream keeps its place and idles, and the
  // sound device holds what it was given, quiet, until the stream plays on.
  psPaused = 5,
};

enum TStreamCommand : int32_t {
  scNone = 0,
  scLoadRange = 1,
  scSkip = 2,
  scHalt = 3,
};

extern std::atomic<TPlayState> PlayState;
extern std::atomic<TStreamCommand> StreamMailbox;
// The range to play, in frames from the start of the program area; written before scLoadRange.
extern std::atomic<int32_t> RangeStart;
extern std::atomic<int32_t> RangeLength;
// The range's track was mastered with pre-emphasis; written before scLoadRange.
extern std::atomic<bool> RangePreEmphasis;
// Frames to move, forward when positive; written before scSkip.
extern std::atomic<int32_t> SkipFrames;
// The sound still queued for the device is dropped when the stream takes the command, before
// it writes the next block; written before every command.
extern std::atomic<bool> DropQueuedSound;
// Whole seconds consumed from RangeStart, written by the streaming thread after each block.
extern std::atomic<int32_t> ElapsedSeconds;

// The streaming thread's own state changes: only from psPlaying, so a state the
// user-interface thread set in the meantime (a stop) is never overwritten.
void EndStreaming(TPlayState NewState);
