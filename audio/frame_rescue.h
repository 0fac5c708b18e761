// Saving what can be saved of a block the drive would not read whole: the block is read again
// in halves, and each half that fails in halves again, down to single frames, so that a
// scratch costs only the frames it covers. Frames that stay unreadable are left as silence.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Reads Frames frames from FirstFrame into Out (Frames * 2352 bytes); false when the drive
// could not. A failed read leaves Out as silence.
using TFrameReader = std::function<bool(int64_t FirstFrame, int32_t Frames, uint8_t* Out)>;
// Told each stretch of frames that went in as silence, in the order of the disc.
using TSilencedFrames = std::function<void(int64_t FirstFrame, int32_t Frames)>;

// No new read starts once this much time has gone on the rescue of one block: about half of
// what the wave output holds queued, so playback from a drive that fails fast never runs dry
// and a slow failing drive costs at most this and one read more per block.
inline constexpr std::chrono::milliseconds kRescueTimeLimit{500};

// Fills Block (Frames frames from FirstFrame, a read of which has just failed) with every
// frame the drive gives, one read per half; frames whose read fails as a single frame, and
// all frames not yet read when the time limit is reached, become silence and are told to
// Silenced, neighbouring ones as one stretch.
void RescueFrames(const TFrameReader& Read, int64_t FirstFrame, int32_t Frames, uint8_t* Block,
                  const TSilencedFrames& Silenced,
                  std::chrono::steady_clock::duration TimeLimit = kRescueTimeLimit);
