// The streaming thread: reads the disc a block of 16 frames at a time, runs each block
// through the enabled effects and hands it to the WAV recorder or the wave output. The
// user-interface thread steers it through the mailbox and the player state only.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "audio/audio_block.h"

class VOBU {
 public:
  // Starts the thread running.
  VOBU();
  // Ends the thread at the top of its next pass and joins it. Call it only after the halt
  // handshake, so that the thread is idle and not waiting inside the wave output.
  ~VOBU();
  VOBU(const VOBU&) = delete;
  VOBU& operator=(const VOBU&) = delete;

 private:
  void Execute();
  void TakeCommand();
  void StreamBlock();
  bool ReadBlock();
  void ApplyEffects();
  void Output();
  void Advance();

  std::atomic<bool> terminated_{false};
  // The range as the last scLoadRange gave it, and the next frame to read.
  int64_t rangeFirst_ = 0;
  int64_t RangeEnd = 0;
  int64_t CurrentFrame = 0;
  int32_t blockLength_ = kAudioBlockBytes;
  alignas(8) int16_t BlockBuffer[kBlockBufferBytes / 2] = {};
  std::thread thread_;  // last: starts once the state above exists
};
