// A recording's file format, apart from the recording session (recorder.h): what a file holds
// before, among and after the sound of the blocks the session hands it. One container is one
// file, from its creation to its finish; the container holds the file's descriptor and closes
// it. A format states its own promises (which sizes its file claims when, and how much sound
// it can hold); the session keeps to the player's: which file, when it starts and stops, what
// the user is told.
#pragma once

#include <cstdint>
#include <string>

class TRecordContainer {
 public:
  // The sound bytes of a block that reached the file, and why not all did: the system's error
  // number, or 0 when the format can hold no more sound.
  struct TAppended {
    int32_t Bytes;
    int Error;
  };

  // Closes the file as it stands, finished or not.
  virtual ~TRecordContainer() = default;

  // Streaming thread: adds a block of 44100 Hz 16-bit stereo samples after the SoundBefore
  // bytes of sound the file holds already (the session's count).
  virtual TAppended Append(const void* Data, int32_t Length, int32_t SoundBefore) = 0;
  // User-interface thread, after the halt: brings the file to its final form for Sound bytes
  // of sound, flushes and closes it. False when any step failed.
  virtual bool Finish(int32_t Sound) = 0;
  // Why a block was refused with Error 0, as the user is told it.
  virtual std::string FullText() const = 0;
};
