// The recording session: the play command opens the file named on the effects panel in its
// container (record_container.h; WAV, wav_container.h), the streaming thread hands each
// processed block to it and notes the frames the disc could not give, and the stop command
// finishes the file. The session counts the sound, notes a block cut short, and tells the
// user what went wrong; what the file holds, and when its sizes are true, is the container's.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Blocks go to the file; read by the streaming thread for every block.
extern std::atomic<bool> Recording;
// Audio bytes written after the header so far.
extern std::atomic<int32_t> RecordedBytes;
// A block of the recording could not be written whole (a full disk, the file size limit, the
// most sound the format can hold). Cleared by StartRecording.
extern std::atomic<bool> RecordCutShort;
// Why: the system's error number of the failed write, or 0 for the most sound the format can
// hold. Written by the streaming thread before RecordCutShort.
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
// User-interface thread, after the halt handshake: finishes the file (its final sizes) and
// closes it; "Can't write the wave file" when that fails.
void StopRecording();
// What the user is told of a recording cut short: the file and the reason.
std::string RecordCutShortText();
// Streaming thread: hands one block to the file's container. Returns the bytes really written
// (0 on failure) and adds them to RecordedBytes; fewer than Length cut the recording short.
int32_t WriteRecordBlock(const void* Data, int32_t Length);
// Streaming thread: notes that Frames frames from FirstFrame could not be read and go into the
// recording as silence.
void NoteUnreadableFrames(int64_t FirstFrame, int32_t Frames);
// The same into any list of unreadable frames (a rip's track).
void NoteUnreadable(TUnreadableFrames& Noted, int64_t FirstFrame, int32_t Frames);
