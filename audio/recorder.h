// WAV recording: the play command opens the file named on the effects panel and writes a
// provisional header; the streaming thread appends each processed block and brings the
// header's sizes up to date after it, so the file stays whole if the program dies; the stop
// command writes the exact header, flushes and closes the file.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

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
// A block of the recording could not be written whole (a full disk, the file size limit, the
// data size the header can state). Cleared by StartRecording.
extern std::atomic<bool> RecordCutShort;
// Why: the system's error number of the failed write, or 0 for the data size the header can
// state. Written by the streaming thread before RecordCutShort.
extern std::atomic<int> RecordCutError;
// The last stop could not write the final header, flush or close the file. User-interface
// thread; cleared by StartRecording.
extern bool RecordFinishFailed;

// A stretch of the disc, in frames, that could not be read.
struct TUnreadableRange {
  int64_t FirstFrame;
  int64_t LastFrame;
};

// The frames that went into the recording as silence because the disc could not give them.
// Cleared by StartRecording; written by the streaming thread; read by the user-interface side
// after the stop, whose halt handshake orders the reads after the last write.
struct TUnreadableFrames {
  static constexpr int kMaxRanges = 16;
  int32_t Frames = 0;
  // Neighbouring frames share one range; frames beyond the last range kept are only counted.
  int32_t RangeCount = 0;
  TUnreadableRange Ranges[kMaxRanges] = {};
};
extern TUnreadableFrames UnreadableFrames;
// The name of the file the last recording went into. User-interface thread.
extern std::string RecordedFileName;

// User-interface thread, from the play command: opens the file when recording is enabled and
// no recording is open. A name that is a file of the disc images being played is refused
// before anything is opened.
void StartRecording();
// User-interface thread, after the halt handshake: writes the final header, closes the file.
void StopRecording();
// What the user is told of a recording cut short: the file and the reason.
std::string RecordCutShortText();
// Streaming thread: appends one block at the end of the file and rewrites the header's sizes.
// Returns the bytes really written (0 on failure) and adds them to RecordedBytes.
int32_t WriteRecordBlock(const void* Data, int32_t Length);
// Streaming thread: notes that Frames frames from FirstFrame could not be read and go into the
// recording as silence.
void NoteUnreadableFrames(int64_t FirstFrame, int32_t Frames);
