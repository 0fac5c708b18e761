// A disc image opened from its CUE sheet: the layout, and the frames read from the BIN files
// and sound files on demand. Each file stays open for the image's lifetime; a BIN file is read
// with pread, so reads neither allocate nor share a file position, and a sound file through
// its decoder (sound_file.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/disc_layout.h"
#include "platform/emulated/sound_file.h"

namespace emulated {

class CueImage {
 public:
  // Nullptr on failure, with error as "<cue>:<line>: <what is wrong>" (or "<cue>: <what>"
  // when the sheet itself cannot be read).
  static std::unique_ptr<CueImage> Open(const std::string& cuePath, std::string& error);
  ~CueImage();
  CueImage(const CueImage&) = delete;
  CueImage& operator=(const CueImage&) = delete;

  const DiscLayout& layout() const { return layout_; }
  // The CD-Text packs of the sheet's titles and performers; empty when it has none.
  const std::vector<uint8_t>& cdTextPacks() const { return cdTextPacks_; }
  // The sheet's path as opened, then the files it names.
  const std::vector<std::string>& paths() const { return paths_; }
  // The track that frame lba belongs to, 0 <= lba < lead-out.
  const LayoutTrack& TrackOf(int32_t lba) const;
  // The whole 2352-byte frame: audio samples little-endian; a data sector raw, built around
  // its user data when the image keeps only 2048 bytes of it. Silence reads as zero bytes of
  // the track's sector size. False when the file cannot be read.
  bool ReadFrame(int32_t lba, uint8_t* frame) const;
  // The 2048 bytes of user data of a MODE1 sector.
  bool ReadUserData(int32_t lba, uint8_t* data) const;

 private:
  struct OpenFile {
    int fd = -1;
    bool bigEndian = false;
    std::unique_ptr<SoundFile> sound;  // for WAVE and AIFF files
  };

  CueImage() = default;
  bool OpenFiles(const CueSheet& sheet, std::vector<uint64_t>& sizes, std::string& error);
  bool ReadSector(const Extent& extent, int32_t lba, std::size_t skip, std::size_t bytes,
                  uint8_t* out) const;

  DiscLayout layout_;
  std::vector<uint8_t> cdTextPacks_;
  std::vector<OpenFile> files_;
  std::vector<std::string> paths_;
};

// The files of every image open now, that is of the discs in the emulated drives: each CUE
// sheet and the BIN files it names. Safe from any thread.
std::vector<std::string> OpenImageFiles();

}  // namespace emulated
