// Where every frame of a disc described by a CUE sheet lies: the tracks as the table of
// contents shows them, and runs of frames (extents) that are each read from one file or are
// silence. The disc is the sheet's files played one after another, with each track's PREGAP
// before it and POSTGAP after it; frames of a file before the first track's first INDEX
// belong to track 1, and block address 0 is the disc's first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/cue_sheet.h"

namespace emulated {

struct LayoutTrack {
  int number = 0;
  TrackMode mode = TrackMode::kAudio;
  int sectorSize = 0;  // bytes per frame in its file
  uint8_t control = 0;
  int32_t startLba = 0;  // INDEX 01
  std::string isrc;      // empty without one
};

inline constexpr int kSilence = -1;

struct Extent {
  int32_t firstLba = 0;
  int32_t frames = 0;
  int track = 0;           // into DiscLayout::tracks
  int file = kSilence;     // into CueSheet::files, or kSilence
  int64_t byteOffset = 0;  // of firstLba in the file
};

struct DiscLayout {
  std::vector<LayoutTrack> tracks;
  std::vector<Extent> extents;  // in disc order, without gaps, from block 0 to the lead-out
  int32_t leadOutLba = 0;
  std::string catalog;  // the media catalogue number, empty without one
};

// Places a parsed sheet on the disc; fileSizes holds the size in bytes of each of its files.
// On failure returns false and sets error to "<cue>:<line>: <what is wrong>".
bool BuildDiscLayout(const CueSheet& sheet, const std::vector<uint64_t>& fileSizes,
                     DiscLayout& layout, std::string& error);

// The extent that holds frame lba, 0 <= lba < leadOutLba.
const Extent& ExtentAt(const DiscLayout& layout, int32_t lba);

}  // namespace emulated
