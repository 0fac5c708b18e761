// The FLAC container, encoded by libFLAC: the stream's STREAMINFO, a Vorbis comment block of
// the track's tags, the front cover as a PICTURE block, some padding for later tag edits, then
// the frames, lossless (decoding gives the samples back byte for byte). Its promises:
//   - a program killed at any point leaves a stream that decodes to its last whole frame (the
//     frames are written as libFLAC finishes them; until the finish STREAMINFO states no
//     length and no MD5, which readers take as "unknown");
//   - the data is flushed to the disk at the step of sync_step.h;
//   - after the finish STREAMINFO states the exact sample count and the samples' MD5 (libFLAC
//     writes them back over the first block).
// A rip writes the file under a temporary name and renames it only once finished, so a file
// under its own name is always whole.
#pragma once

#include <FLAC/stream_encoder.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/record_container.h"
#include "audio/sync_step.h"
#include "audio/track_tags.h"
#include "platform/file_io.h"

class TFlacContainer : public TRecordContainer {
 public:
  // Starts the stream in File with Tags; a failure shows in the first block's refusal.
  TFlacContainer(platform::TFileHandle File, const TTrackTags& Tags);
  ~TFlacContainer() override;
  TFlacContainer(const TFlacContainer&) = delete;
  TFlacContainer& operator=(const TFlacContainer&) = delete;

  TAppended Append(const void* Data, int32_t Length, int32_t SoundBefore) override;
  bool Finish(int32_t Sound) override;
  std::string FullText() const override;

 private:
  static FLAC__StreamEncoderWriteStatus Write(const FLAC__StreamEncoder*, const FLAC__byte* Data,
                                              size_t Bytes, uint32_t, uint32_t, void* Self);
  static FLAC__StreamEncoderSeekStatus Seek(const FLAC__StreamEncoder*, FLAC__uint64 Offset,
                                            void* Self);
  static FLAC__StreamEncoderTellStatus Tell(const FLAC__StreamEncoder*, FLAC__uint64* Offset,
                                            void* Self);

  platform::TFileHandle file_;
  FLAC__StreamEncoder* encoder_ = nullptr;
  std::vector<FLAC__StreamMetadata*> metadata_;
  bool started_ = false;
  // Where the next write goes, and the errno of the first failed one.
  int64_t position_ = 0;
  int writeError_ = 0;
  std::vector<FLAC__int32> samples_;
  TSyncStep sync_;
};
