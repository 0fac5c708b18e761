/*
 * Builds the PCM format record once and hands out the same pointer from then on; callers must not
 * free it.
 */
#include "audio/pcm_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/cd_audio.h"
#include "platform/waveout/acm.h"

using namespace waveout;

std::size_t FormatRecordSize() {
  return std::max(AcmMaxFormatSize(), sizeof(WAVEFORMATEX));
}

const WAVEFORMATEX* GetPcmFormat() {
  static const std::unique_ptr<uint8_t[]> record = [] {
    // make_unique zeroes the array, which keeps the bytes past the copied fields zero;
    // FormatRecordSize guarantees the copy fits.
    auto storage = std::make_unique<uint8_t[]>(FormatRecordSize());
    const WAVEFORMATEX pcm{
        WAVE_FORMAT_PCM, kChannels, kSampleRate, kBytesPerSecond, kBytesPerSampleFrame,
        kBitsPerSample,  0};
    std::memcpy(storage.get(), &pcm, sizeof pcm);
    return storage;
  }();
  return reinterpret_cast<const WAVEFORMATEX*>(record.get());
}
