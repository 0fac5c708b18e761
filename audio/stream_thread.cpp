#include "audio/stream_thread.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "audio/effect_settings.h"
#include "audio/equalizer.h"
#include "audio/key_shift.h"
#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "audio/vocal_echo.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/message_loop.h"

namespace {

constexpr int kReadAttempts = 3;
constexpr int32_t kEchoStepSamples = 2206;
constexpr auto kPassSleep = std::chrono::milliseconds(10);

// The panel's ranges; anything else would let the key shift outgrow the block buffer or the
// echo taps outrun the ring.
int32_t KeyPosition() {
  return std::clamp(EffectSettings.KeyPosition.load(), -5, 5);
}

int32_t EchoDelay() {
  return std::clamp(EffectSettings.EchoPosition.load(), 0, 10) * kEchoStepSamples;
}

TEqGains CurrentBandGains() {
  std::array<int32_t, kEqBands> positions{};
  for (int b = 0; b < kEqBands; ++b) {
    positions[b] = std::clamp(EffectSettings.BandPositions[b].load(), 0, 10);
  }
  return BandGains(positions);
}

}  // namespace

VOBU::VOBU() : thread_([this] { Execute(); }) {}

VOBU::~VOBU() {
  terminated_ = true;
  thread_.join();
}

void VOBU::Execute() {
  while (!terminated_) {
    TakeCommand();
    std::this_thread::sleep_for(kPassSleep);
    if (PlayState == psPlaying) StreamBlock();
  }
}

void VOBU::TakeCommand() {
  const TStreamCommand command = StreamMailbox.load(std::memory_order_acquire);
  if (command == scNone) return;
  if (command == scLoadRange) {
    rangeFirst_ = RangeStart;
    RangeEnd = rangeFirst_ + RangeLength;
    CurrentFrame = rangeFirst_;
    ResetEcho();
    InitEqualizer();
  } else if (command == scSkip) {
    const int64_t target = CurrentFrame + SkipFrames;
    if (target > rangeFirst_ && target < RangeEnd) CurrentFrame = target;
  }
  StreamMailbox.store(scNone, std::memory_order_release);
  WakeMessageLoop();
}

void VOBU::StreamBlock() {
  blockLength_ = kAudioBlockBytes;
  if (CurrentFrame + kBlockFrames > RangeEnd) {
    EndStreaming(psTrackEnd);
    return;
  }
  if (!ReadBlock()) {
    if (CdRom->TestUnitReady()) {
      // The disc is there but this block cannot be read. Playback drops it and goes on; a
      // recording keeps the disc's timing with silence in its place, and notes where it was.
      if (!Recording.load(std::memory_order_acquire)) {
        Advance();
        return;
      }
      std::memset(BlockBuffer, 0, kAudioBlockBytes);
      NoteUnreadableBlock(CurrentFrame, kBlockFrames);
    } else {
      // The disc has gone: the block goes out as the failed reads left it, then streaming ends.
      EndStreaming(psReadError);
    }
  }
  ApplyEffects();
  Output();
  Advance();
}

bool VOBU::ReadBlock() {
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    if (CdRom->ReadCD(static_cast<uint32_t>(CurrentFrame), kBlockFrames, BlockBuffer,
                      kAudioBlockBytes)) {
      return true;
    }
  }
  return false;
}

void VOBU::ApplyEffects() {
  if (EffectSettings.VocalCancelOn) VocalCancel(BlockBuffer, blockLength_);
  if (EffectSettings.EqualizerOn) Equalize(BlockBuffer, blockLength_, CurrentBandGains());
  if (EffectSettings.KeyShiftOn) KeyShift(BlockBuffer, blockLength_, KeyPosition());
  if (EffectSettings.EchoOn) Echo(BlockBuffer, blockLength_, EchoDelay());
}

void VOBU::Output() {
  if (Recording.load(std::memory_order_acquire)) {
    if (WriteRecordBlock(BlockBuffer, blockLength_) != blockLength_) EndStreaming(psTrackEnd);
  } else {
    ACMWaveOut1.Write(BlockBuffer, static_cast<uint32_t>(blockLength_));
  }
}

void VOBU::Advance() {
  CurrentFrame += kBlockFrames;
  ElapsedSeconds = static_cast<int32_t>((CurrentFrame - rangeFirst_) / kFramesPerSecond);
}
