// A sound file that a CUE sheet names with WAVE or AIFF, read through libsndfile, which knows
// WAV, W64, AIFF and FLAC by their contents whatever the sheet's keyword says. Only what a CD
// holds is accepted: 44100 Hz, 16-bit, two channels. The drive reads it in CD frames of 588
// sample frames; a last frame the file does not fill ends in silence, as when such a file is
// burnt.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct sf_private_tag;

namespace emulated {

class SoundFile {
 public:
  // Reads the header of the open descriptor fd, which stays the caller's. Nullptr when it is
  // no sound file libsndfile knows, or not CD audio; error then names path and what it holds.
  static std::unique_ptr<SoundFile> Open(int fd, const std::string& path, std::string& error);
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // CD frames, the last partial one counted.
  int64_t Frames() const { return frames_; }
  // Frame `frame` (from 0) as 2352 bytes of little-endian samples. False when the file cannot
  // be decoded there. Safe from any thread.
  bool ReadFrame(int64_t frame, uint8_t* out) const;

 private:
  explicit SoundFile(sf_private_tag* file, int64_t sampleFrames);

  sf_private_tag* file_;
  int64_t sampleFrames_;
  int64_t frames_;
  mutable std::mutex mutex_;
  // Where the decoder stands, so that frames read in order need no seek (a FLAC seek decodes).
  mutable int64_t position_ = 0;
};

}  // namespace emulated
