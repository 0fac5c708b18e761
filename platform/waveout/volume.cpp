/*
 * Applies a volume to 16-bit samples while copying them, or copies them untouched when both
 * channels are at full volume.
 */
#include "platform/waveout/volume.h"

#include <bit>
#include <cstring>

namespace waveout {
namespace {

static_assert(std::endian::native == std::endian::little,
              "samples are little-endian and are scaled as native integers");

constexpr uint32_t kSampleBytes = 2;

// The product fits in 32 bits: its size is at most 32768 * 65535 = 2147450880. For example, -3 at
// 0x8000 gives -98304 / 65535, which truncates to -1.
int16_t Scale(int16_t sample, uint32_t channelVolume) {
  return static_cast<int16_t>(int32_t{sample} * static_cast<int32_t>(channelVolume) / 0xFFFF);
}

}  // namespace

void CopyScaled(const uint8_t* From, uint8_t* To, uint32_t Length, uint32_t Volume) {
  if (Volume == kFullVolume) {
    std::memcpy(To, From, Length);
    return;
  }
  const uint32_t channelVolumes[2] = {Volume & 0xFFFF, Volume >> 16};
  uint32_t samples = Length / kSampleBytes;
  for (uint32_t i = 0; i < samples; ++i) {
    int16_t sample;
    // Goes through memcpy because From need not be aligned for int16_t.
    std::memcpy(&sample, From + i * kSampleBytes, kSampleBytes);
    sample = Scale(sample, channelVolumes[i % 2]);
    std::memcpy(To + i * kSampleBytes, &sample, kSampleBytes);
  }
  if (Length % kSampleBytes != 0) To[Length - 1] = From[Length - 1];
}

}  // namespace waveout
