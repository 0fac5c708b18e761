#include "audio/wav_container.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "audio/audio_block.h"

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

TWavContainer::TWavContainer(platform::TFileHandle File, int64_t ProvisionalSound)
    : file_(std::move(File)) {
  WriteHeader(static_cast<uint32_t>(std::clamp<int64_t>(ProvisionalSound, 0, kMaxSoundBytes)));
}

TRecordContainer::TAppended TWavContainer::Append(const void* Data, int32_t Length,
                                                  int32_t SoundBefore) {
  if (Length > kMaxSoundBytes - SoundBefore) return {0, 0};
  // Each block goes to its own place after the header, whatever an earlier failed write left.
  const int64_t Offset = int64_t{sizeof(TWavHeader)} + SoundBefore;
  errno = 0;
  const auto Written = static_cast<int32_t>(
      platform::WriteFullyAt(file_.Get(), Data, static_cast<std::size_t>(Length), Offset));
  const int error = errno;
  // The header lies inside the file, so a full disk does not stop it.
  if (Written > 0) {
    if (sync_.Due()) platform::SyncData(file_.Get());
    WriteHeader(static_cast<uint32_t>(SoundBefore + Written));
  }
  if (Written == Length) return {Written, 0};
  return {Written, error != 0 ? error : EIO};
}

bool TWavContainer::Finish(int32_t Sound) {
  if (WriteHeader(static_cast<uint32_t>(Sound))) return file_.SyncAndClose();
  file_.Close();
  return false;
}

std::string TWavContainer::FullText() const {
  return "it holds as much as a WAV file can state";
}

bool TWavContainer::WriteHeader(uint32_t DataSize) {
  const TWavHeader WavHeader = FillWavHeader(DataSize);
  return platform::WriteFullyAt(file_.Get(), &WavHeader, sizeof(TWavHeader), 0) ==
         sizeof(TWavHeader);
}
