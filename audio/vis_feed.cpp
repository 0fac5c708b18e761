#include "audio/vis_feed.h"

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

}  // namespace

void StopVisPlugin() {
  VisRunning = false;
}

void FeedVisData(const uint8_t* Block, uint32_t Length) {
  winampVisModule* module = VisModule;
  if (!VisRunning || Block == nullptr || module == nullptr) return;
  const uint32_t frames = Length / kSampleFrameBytes;
  if (frames == 0) return;
  for (uint32_t i = 0; i < kVisPicks; ++i) {
    const uint8_t* frame = Block + PickFrame(i, frames) * kSampleFrameBytes;
    const uint8_t left = HighByte(frame);
    const uint8_t right = HighByte(frame + 2);
    module->waveformData[0][i] = left;
    module->waveformData[1][i] = right;
    module->spectrumData[0][i] = left;
    module->spectrumData[1][i] = right;
  }
}
