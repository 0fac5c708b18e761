/*
 * Defines the shared words, starting with no disc, an empty mailbox and an empty range.
 */
#include "audio/stream_state.h"

static_assert(std::atomic<TPlayState>::is_always_lock_free);

std::atomic<TPlayState> PlayState{psNoDisc};
std::atomic<TStreamCommand> StreamMailbox{scNone};
std::atomic<int32_t> RangeStart{0};
std::atomic<int32_t> RangeLength{0};
std::atomic<bool> RangePreEmphasis{false};
std::atomic<int32_t> SkipFrames{0};
std::atomic<bool> DropQueuedSound{false};
std::atomic<int32_t> ElapsedSeconds{0};

void EndStreaming(TPlayState NewState) {
  TPlayState expected = psPlaying;
  // On a mismatch only the local expected changes, and NewState is dropped.
  PlayState.compare_exchange_strong(expected, NewState);
}
