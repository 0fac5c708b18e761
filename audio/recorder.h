// WAV recording: the play command opens the file named on the effects panel and writes a
// provisional header; the streaming thread appends each processed block; the stop command
// writes the exact header and closes the file.
#pragma once

#include <atomic>
#include <cstdint>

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

// Blocks go to the file; read by the streaming thread for every block.
extern std::atomic<bool> Recording;
// Audio bytes written after the header so far.
extern std::atomic<int32_t> RecordedBytes;

// User-interface thread, from the play command: opens the file when recording is enabled and
// no recording is open.
void StartRecording();
// User-interface thread, after the halt handshake: writes the final header, closes the file.
void StopRecording();
// Streaming thread: appends one block at the end of the file. Returns the bytes really
// written (0 on failure) and adds them to RecordedBytes.
int32_t WriteRecordBlock(const void* Data, int32_t Length);
