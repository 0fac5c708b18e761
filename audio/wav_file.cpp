#include "audio/wav_file.h"

#include <cstring>

#include "audio/audio_block.h"
#include "audio/recorder.h"
#include "platform/file_io.h"

namespace {

// What follows the size field: "WAVE", the 24-byte format chunk and the data chunk's head.
constexpr uint32_t kRiffOverhead = sizeof(TWavHeader) - 8;

// The fields are stored in host order; audio_block.h holds the build to little-endian hosts.
TWavHeader FillWavHeader(uint32_t DataSize) {
  TWavHeader WavHeader{};
  std::memcpy(WavHeader.Riff, "RIFF", 4);
  WavHeader.RiffSize = DataSize + kRiffOverhead;
  std::memcpy(WavHeader.Wave, "WAVE", 4);
  std::memcpy(WavHeader.Fmt, "fmt ", 4);
  WavHeader.FmtSize = 16;
  WavHeader.FormatTag = 1;  // PCM
  WavHeader.Channels = kChannels;
  WavHeader.SamplesPerSec = kSampleRate;
  WavHeader.AvgBytesPerSec = kSampleRate * kBytesPerSampleFrame;
  WavHeader.BlockAlign = kBytesPerSampleFrame;
  WavHeader.BitsPerSample = kBitsPerSample;
  std::memcpy(WavHeader.Data, "data", 4);
  WavHeader.DataSize = DataSize;
  return WavHeader;
}

}  // namespace

bool WriteWavHeader(int Fd, uint32_t DataSize) {
  const TWavHeader WavHeader = FillWavHeader(DataSize);
  return platform::WriteFullyAt(Fd, &WavHeader, sizeof(TWavHeader), 0) == sizeof(TWavHeader);
}
