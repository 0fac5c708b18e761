// Small disc images for tests: a .cue sheet and one .bin file in a temporary folder, made
// from a list of tracks. Every byte of the .bin follows a pattern of its frame's block
// address and its place in the frame, so a test knows what any frame must read as.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/cd_sector.h"
#include "tests/support/temp_dir.h"

struct ImageTrack {
  bool data = false;         // MODE1/2352 instead of AUDIO
  int32_t frames = 75;       // from INDEX 01 to the next track (or the lead-out)
  int32_t pregapFrames = 0;  // kept in the file before INDEX 01, after an INDEX 00
};

using Frame = std::array<uint8_t, kFrameBytes>;

class TestDiscImage {
 public:
  // motorola: the .bin holds the audio samples big-endian and the sheet says MOTOROLA.
  explicit TestDiscImage(const std::vector<ImageTrack>& tracks, bool motorola = false);

  const std::string& cuePath() const { return cuePath_; }
  const std::string& binPath() const { return binPath_; }
  // Block address of INDEX 01 of track number (from 1), and of the lead-out.
  int32_t TrackStart(int number) const { return starts_.at(static_cast<std::size_t>(number - 1)); }
  int32_t LeadOut() const { return leadOut_; }
  // Writes another file beside the image (a sheet of the test's own, say); returns its path.
  std::string WriteFile(const std::string& name, const std::string& text) const;

  // The 2352 bytes that READ CD returns for frame lba of any image made here (samples
  // little-endian; a data frame raw, as stored).
  static Frame ExpectedFrame(int32_t lba);

 private:
  TempDir dir_;
  std::string cuePath_;
  std::string binPath_;
  std::vector<int32_t> starts_;
  int32_t leadOut_ = 0;
};
