#include "audio/stream_thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "audio/deemphasis.h"
#include "audio/effect_table.h"
#include "audio/frame_rescue.h"
#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/event.h"
#include "platform/message_loop.h"

namespace {

constexpr int kReadAttempts = 3;
constexpr auto kPassSleep = std::chrono::milliseconds(10);

}  // namespace

VOBU::VOBU() : thread_([this] { Execute(); }) {}

VOBU::~VOBU() {
  terminated_ = true;
  thread_.join();
}

void VOBU::Execute() {
  while (!terminated_) {
    TakeCommand();
    // A recording goes at the drive's pace: nothing downstream waits for a clock. The idle
    // pass, and playback (paced by the wave output), keep the pause.
    const bool recording = PlayState == psPlaying && Recording.load(std::memory_order_acquire);
    if (!recording) std::this_thread::sleep_for(kPassSleep);
    if (PlayState == psPlaying) StreamBlock();
  }
}

void VOBU::TakeCommand() {
  const TStreamCommand command = StreamMailbox.load(std::memory_order_acquire);
  if (command == scNone) return;
  if (command == scLoadRange) {
    rangeFirst_ = RangeStart;
    RangeEnd = rangeFirst_ + RangeLength;
    rangePreEmphasis_ = RangePreEmphasis;
    CurrentFrame = rangeFirst_;
    LoadRangeIntoEffects();
  } else if (command == scSkip) {
    const int64_t target = CurrentFrame + SkipFrames;
    if (target > rangeFirst_ && target < RangeEnd) CurrentFrame = target;
  }
  // Here, not on the user-interface thread after the handshake, so no block of what the
  // command asked for can be written before the drop and go with it.
  if (DropQueuedSound) ACMWaveOut1.Reset();
  StreamMailbox.store(scNone, std::memory_order_release);
  WakeMessageLoop();
}

// The range's last block holds the frames that are left of it, so every frame is played.
void VOBU::StreamBlock() {
  blockFrames_ = static_cast<int32_t>(std::min<int64_t>(kBlockFrames, RangeEnd - CurrentFrame));
  if (blockFrames_ <= 0) {
    EndStreaming(psTrackEnd);
    return;
  }
  blockLength_ = blockFrames_ * int32_t{kFrameBytes};
  if (!ReadBlock()) {
    // Stopped while the drive failed, or the program's end gave up on a hanging read: the
    // block was never read, and nothing of it goes out.
    if (PlayState != psPlaying || platform::WaitsCancelled()) return;
    if (CdRom->TestUnitReady()) {
      // The disc is there but the block cannot be read whole: its readable frames are played,
      // the others are silence of their length, so the disc's timing is kept.
      RescueBlock();
    } else if (Recording.load(std::memory_order_acquire)) {
      // The disc has gone: the recording ends with the last frame read.
      EndStreaming(psReadError);
      return;
    } else {
      // The disc has gone: the block goes out as the failed reads left it, then streaming ends.
      EndStreaming(psReadError);
    }
  }
  // Undone before the effects, so they work on the sound as it was meant to be heard.
  if (rangePreEmphasis_) Deemphasize(BlockBuffer, blockLength_);
  ApplyEffects();
  Output();
  Advance();
}

bool VOBU::ReadBlock() {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    const bool read =
        CdRom->ReadCD(static_cast<uint32_t>(CurrentFrame), static_cast<uint32_t>(blockFrames_),
                      BlockBuffer, static_cast<uint32_t>(blockLength_));
    CdRom->BlockReadFailures_.Note(*CdRom, read);
    if (read) return true;
  }
  return false;
}

void VOBU::RescueBlock() {
  const bool recording = Recording.load(std::memory_order_acquire);
  RescueFrames(
      [](int64_t first, int32_t frames, uint8_t* out) {
        return CdRom->ReadCD(static_cast<uint32_t>(first), static_cast<uint32_t>(frames), out,
                             static_cast<uint32_t>(frames) * kFrameBytes);
      },
      CurrentFrame, blockFrames_, reinterpret_cast<uint8_t*>(BlockBuffer),
      [recording](int64_t first, int32_t frames) {
        if (recording) NoteUnreadableFrames(first, frames);
      });
}

void VOBU::ApplyEffects() {
  ApplyEffectChain(BlockBuffer, blockLength_);
}

void VOBU::Output() {
  if (Recording.load(std::memory_order_acquire)) {
    if (WriteRecordBlock(BlockBuffer, blockLength_) != blockLength_) EndStreaming(psTrackEnd);
  } else {
    ACMWaveOut1.Write(BlockBuffer, static_cast<uint32_t>(blockLength_));
  }
}

void VOBU::Advance() {
  CurrentFrame += blockFrames_;
  ElapsedSeconds = static_cast<int32_t>((CurrentFrame - rangeFirst_) / kFramesPerSecond);
}
