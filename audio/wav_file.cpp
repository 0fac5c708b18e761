#include "audio/wav_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "audio/audio_block.h"
#include "audio/recorder.h"

namespace {

constexpr uint32_t kSampleRate = 44100;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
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

int CreateWavFile(const std::string& Name) {
  // No O_TRUNC here: the file is emptied only once the lock shows nobody else records into it.
  const int Fd = open(Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (Fd < 0) return -1;
  if (flock(Fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(Fd, 0) != 0) {
    close(Fd);
    return -1;
  }
  return Fd;
}

int32_t WriteFully(int Fd, const void* Data, int32_t Length) {
  const char* Next = static_cast<const char*>(Data);
  int32_t Written = 0;
  while (Written < Length) {
    const ssize_t Count = write(Fd, Next + Written, static_cast<size_t>(Length - Written));
    if (Count < 0 && errno == EINTR) continue;
    if (Count <= 0) break;
    Written += static_cast<int32_t>(Count);
  }
  return Written;
}

bool WriteWavHeader(int Fd, uint32_t DataSize) {
  const TWavHeader WavHeader = FillWavHeader(DataSize);
  constexpr int32_t kSize = sizeof(TWavHeader);
  return lseek(Fd, 0, SEEK_SET) == 0 && WriteFully(Fd, &WavHeader, kSize) == kSize;
}
