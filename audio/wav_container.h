// The WAV container: the 44-byte header TWavHeader, then the samples as they came, nothing
// after them. Its promises:
//   - after every block the header's sizes count the sound written before it: the block is
//     written, then the header rewritten in place, so a program killed at any point leaves a
//     file whose header counts the sound in it (the system keeps what a process wrote);
//   - the data is flushed to the disk at a coarser step (sync_step.h: every 64 blocks or
//     every second, whichever comes first); a power
//     cut can therefore leave a header that counts up to that step's sound more than reached
//     the disk (read back as silence or cut off), never more;
//   - after any end the header is true: the finish writes the exact sizes, and a file left
//     unfinished (dropped, cut short by a full disk or the file size limit) holds the header
//     of its last block;
//   - it holds at most kMaxSoundBytes of sound (2 GiB less a byte): the sizes are 32-bit
//     numbers that many readers take as signed, and a block that would carry the sound past
//     that is refused whole rather than making the header lie.
// Until the first block the header claims the provisional size it was opened with.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "audio/record_container.h"
#include "audio/sync_step.h"
#include "platform/file_io.h"

// The 44-byte header of a recorded file: RIFF/WAVE, PCM, 2 channels, 44100 Hz, 16 bits.
#pragma pack(push, 1)
struct TWavHeader {
  char Riff[4];
  uint32_t RiffSize;  // DataSize + 36
  char Wave[4];
  char Fmt[4];
  uint32_t FmtSize;  // 16
  uint16_t FormatTag;
  uint16_t Channels;
  uint32_t SamplesPerSec;
  uint32_t AvgBytesPerSec;
  uint16_t BlockAlign;
  uint16_t BitsPerSample;
  char Data[4];
  uint32_t DataSize;
};
#pragma pack(pop)
static_assert(sizeof(TWavHeader) == 44);

class TWavContainer : public TRecordContainer {
 public:
  static constexpr int32_t kMaxSoundBytes = std::numeric_limits<int32_t>::max();

  // Writes the header claiming ProvisionalSound bytes (within kMaxSoundBytes) at the start of
  // File. Its result is left alone: a disk too full for it fails the first block too, and
  // should space come back the sound still starts after the header's place.
  TWavContainer(platform::TFileHandle File, int64_t ProvisionalSound);

  TAppended Append(const void* Data, int32_t Length, int32_t SoundBefore) override;
  bool Finish(int32_t Sound) override;
  std::string FullText() const override;

 private:
  bool WriteHeader(uint32_t DataSize);

  platform::TFileHandle file_;
  TSyncStep sync_;
};
