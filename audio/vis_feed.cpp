#include "audio/vis_feed.h"

#include <cstring>
#include <mutex>

std::atomic<bool> VisRunning{false};
winampVisModule* VisModule = nullptr;

namespace {

constexpr uint32_t kSampleFrameBytes = 4;
// The picks of a whole block reach frame 9375: its first 37504 bytes.
constexpr uint32_t kWholeBlockFrames = 9376;

// High byte of the little-endian 16-bit sample at Sample, as an unsigned byte.
uint8_t HighByte(const uint8_t* Sample) {
  return Sample[1];
}

// Frame of pick I: I * 98/3 rounded to nearest (never a tie) on a whole block, else the
// picks spread evenly over the Frames there are.
uint32_t PickFrame(uint32_t I, uint32_t Frames) {
  if (Frames >= kWholeBlockFrames) return (I * 98 * 2 + 3) / 6;
  return I * Frames / kVisPicks;
}

// The rows picked from the block fed last, between the feed and the runner.
struct TFedRows {
  std::mutex lock;
  uint8_t rows[2][kVisPicks] = {};
  bool fresh = false;
};
TFedRows Fed;

}  // namespace

void StopVisPlugin() {
  VisRunning = false;
}

void StartVisFeed() {
  {
    const std::scoped_lock hold(Fed.lock);
    Fed.fresh = false;
  }
  VisRunning = true;
}

void FeedVisData(const uint8_t* Block, uint32_t Length) {
  if (!VisRunning || Block == nullptr || VisModule == nullptr) return;
  const uint32_t frames = Length / kSampleFrameBytes;
  if (frames == 0) return;
  uint8_t rows[2][kVisPicks];
  for (uint32_t i = 0; i < kVisPicks; ++i) {
    const uint8_t* frame = Block + PickFrame(i, frames) * kSampleFrameBytes;
    rows[0][i] = HighByte(frame);
    rows[1][i] = HighByte(frame + 2);
  }
  const std::scoped_lock hold(Fed.lock);
  std::memcpy(Fed.rows, rows, sizeof rows);
  Fed.fresh = true;
}

void TakeVisData(winampVisModule* Module) {
  const std::scoped_lock hold(Fed.lock);
  if (!Fed.fresh) return;
  Fed.fresh = false;
  for (int channel = 0; channel < 2; ++channel) {
    std::memcpy(Module->waveformData[channel], Fed.rows[channel], kVisPicks);
    std::memcpy(Module->spectrumData[channel], Fed.rows[channel], kVisPicks);
  }
}
