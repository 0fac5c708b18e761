/*
 * Turns a parsed CUE sheet and the byte sizes of its files into a disc layout. All files are
 * treated as one long stream of frames: sector sizes are settled first, then file lengths in
 * frames, then the indexes are checked against those lengths. After that the tracks are laid down
 * in order, with a running block address that also counts the silence between them. Each step
 * relies on the results of the one before, so their order matters. A lookup by block address then
 * searches the finished extents.
 */
#include "platform/emulated/disc_layout.h"

#include <algorithm>

#include "platform/emulated/msf.h"

namespace emulated {
namespace {

// The largest disc time a TOC can express: 99:59:74.
constexpr int64_t kLastAddressableFrame = 100 * int64_t{kFramesPerMinute} - 1;

// A place in the files' concatenation: which file, and frames from its start.
struct FilePlace {
  int file = 0;
  int64_t position = 0;
  // Compares the file first and the position second, so any place in file 0 comes before frame 0
  // of file 1.
  bool operator<=(const FilePlace& other) const {
    return file < other.file || (file == other.file && position <= other.position);
  }
};

std::string TrackName(const CueTrack& track) {
  return "track " + std::to_string(track.number);
}

// Serves for one Build: sectorSize_ and fileStart_ are appended to and lba_ is not reset. It keeps
// references to the sheet, the sizes and the layout, which must outlive it, and needs one size per
// file of the sheet.
class LayoutBuilder {
 public:
  LayoutBuilder(const CueSheet& sheet, const std::vector<uint64_t>& sizes, DiscLayout& layout)
      : sheet_(sheet), sizes_(sizes), layout_(layout) {}

  bool Build();
  const std::string& error() const { return error_; }

 private:
  bool FailAt(int line, const std::string& what) {
    error_ = SheetPlace(sheet_.cuePath, line) + what;
    return false;
  }
  FilePlace FirstPlace(const CueTrack& track) const {
    return {track.indexes.front().file, track.indexes.front().position};
  }
  // Needs fileStart_, so it can be called only after CountFrames has succeeded.
  int64_t Stream(const CueIndex& index) const { return fileStart_[index.file] + index.position; }

  bool ChooseSectorSizes();
  bool CountFrames();
  bool CheckIndexesInFiles();
  void PlaceTrack(std::size_t t);
  void AddExtent(int track, int file, int64_t streamFrom, int64_t frames);
  bool CheckTrackLengths();

  const CueSheet& sheet_;
  const std::vector<uint64_t>& sizes_;
  DiscLayout& layout_;
  std::string error_;
  std::vector<int> sectorSize_;     // per file
  std::vector<int64_t> fileStart_;  // per file, in the concatenation; one more at the end
  int64_t lba_ = 0;
};

bool LayoutBuilder::Build() {
  layout_ = DiscLayout{};
  if (!ChooseSectorSizes() || !CountFrames() || !CheckIndexesInFiles()) return false;
  for (std::size_t t = 0; t < sheet_.tracks.size(); ++t)
    PlaceTrack(t);
  // The lead-out itself must be expressible as a disc time, and 99:59:74 is frame 449999. Gaps
  // count as well as files, so this can be judged only once the tracks are placed.
  if (lba_ + kMsfLbaOffset > kLastAddressableFrame) {
    return FailAt(sheet_.tracks.back().line, "the disc is longer than 99:59:74");
  }
  layout_.leadOutLba = static_cast<int32_t>(lba_);
  layout_.catalog = sheet_.catalog;
  return CheckTrackLengths();
}

// A file's sector size is that of the track its first frame belongs to; every track that
// starts inside the file must agree with it.
bool LayoutBuilder::ChooseSectorSizes() {
  for (std::size_t f = 0; f < sheet_.files.size(); ++f) {
    const FilePlace fileStart{static_cast<int>(f), 0};
    // The last track that starts at or before the file's first frame wins. If track 3 starts at
    // frame 150 of file 1, frames 0 to 149 still belong to track 2, whose sector size is taken.
    // Starting from 0 gives track 1 the frames before its own first INDEX.
    std::size_t owner = 0;
    for (std::size_t t = 0; t < sheet_.tracks.size(); ++t) {
      if (FirstPlace(sheet_.tracks[t]) <= fileStart) owner = t;
    }
    sectorSize_.push_back(sheet_.tracks[owner].sectorSize);
  }
  for (const CueTrack& track : sheet_.tracks) {
    const int file = FirstPlace(track).file;
    if (sheet_.files[file].soundFile && track.mode != TrackMode::kAudio) {
      return FailAt(track.line, TrackName(track) + " is a data track, but " +
                                    Quoted(sheet_.files[file].path) + " is a sound file");
    }
    if (sectorSize_[file] != track.sectorSize) {
      return FailAt(track.line, TrackName(track) + " has " + std::to_string(track.sectorSize) +
                                    "-byte sectors but shares " + Quoted(sheet_.files[file].path) +
                                    " with " + std::to_string(sectorSize_[file]) + "-byte sectors");
    }
  }
  return true;
}

bool LayoutBuilder::CountFrames() {
  fileStart_.push_back(0);
  for (std::size_t f = 0; f < sheet_.files.size(); ++f) {
    const uint64_t sectorSize = static_cast<uint64_t>(sectorSize_[f]);
    if (sizes_[f] % sectorSize != 0) {
      return FailAt(sheet_.files[f].line, Quoted(sheet_.files[f].path) +
                                              " is not a whole number of " +
                                              std::to_string(sectorSize) + "-byte sectors (" +
                                              std::to_string(sizes_[f]) + " bytes)");
    }
    const uint64_t frames = sizes_[f] / sectorSize;
    // Bounding each file here keeps its frame count within int32_t for the extents and the running
    // sum far from overflow.
    if (frames > kLastAddressableFrame) {
      return FailAt(sheet_.files[f].line, Quoted(sheet_.files[f].path) + " is larger than a CD");
    }
    fileStart_.push_back(fileStart_.back() + static_cast<int64_t>(frames));
  }
  return true;
}

bool LayoutBuilder::CheckIndexesInFiles() {
  for (const CueTrack& track : sheet_.tracks) {
    for (const CueIndex& index : track.indexes) {
      // fileStart_[index.file + 1] is where this file ends. An index exactly at the end passes,
      // such as frame 1000 of a file of 1000 frames; CheckTrackLengths deals with a track left
      // empty by it.
      if (Stream(index) > fileStart_[index.file + 1]) {
        return FailAt(index.line,
                      "INDEX lies beyond the end of " + Quoted(sheet_.files[index.file].path));
      }
    }
  }
  return true;
}

void LayoutBuilder::PlaceTrack(std::size_t t) {
  const CueTrack& track = sheet_.tracks[t];
  // The first track begins at 0 whatever its first INDEX says, so that leading frames of the file
  // are not lost.
  const int64_t begin = t == 0 ? 0 : Stream(track.indexes.front());
  const int64_t end = t + 1 < sheet_.tracks.size() ? Stream(sheet_.tracks[t + 1].indexes.front())
                                                   : fileStart_.back();
  const int number = static_cast<int>(t);
  AddExtent(number, kSilence, 0, track.pregap);
  // lba_ already includes the pregap here. With a first INDEX at stream frame 5000, INDEX 01 at
  // 5150 and lba_ at 5000, the track starts at block 5150; with PREGAP 150 and a lone INDEX 01 at
  // 5000, lba_ is 5150 and the start is again 5150.
  const int64_t startLba = lba_ + Stream(IndexOne(track)) - begin;
  // A track may run across several files, so its range is cut at the file boundaries into one
  // extent per file it touches.
  for (std::size_t f = 0; f < sheet_.files.size(); ++f) {
    const int64_t from = std::max(begin, fileStart_[f]);
    const int64_t to = std::min(end, fileStart_[f + 1]);
    if (from < to) AddExtent(number, static_cast<int>(f), from, to - from);
  }
  AddExtent(number, kSilence, 0, track.postgap);
  layout_.tracks.push_back({track.number, track.mode, track.sectorSize, track.control,
                            static_cast<int32_t>(startLba), track.isrc});
}

void LayoutBuilder::AddExtent(int track, int file, int64_t streamFrom, int64_t frames) {
  // Empty extents are left out, which keeps firstLba strictly ascending for the search in
  // ExtentAt.
  if (frames == 0) return;
  Extent extent;
  extent.firstLba = static_cast<int32_t>(lba_);
  extent.frames = static_cast<int32_t>(frames);
  extent.track = track;
  extent.file = file;
  if (file != kSilence) extent.byteOffset = (streamFrom - fileStart_[file]) * sectorSize_[file];
  layout_.extents.push_back(extent);
  lba_ += frames;
}

bool LayoutBuilder::CheckTrackLengths() {
  for (std::size_t t = 0; t < layout_.tracks.size(); ++t) {
    // A length runs from one INDEX 01 to the next, or to the lead-out for the last track, so
    // leadOutLba must be set before this check.
    const int32_t next =
        t + 1 < layout_.tracks.size() ? layout_.tracks[t + 1].startLba : layout_.leadOutLba;
    if (next <= layout_.tracks[t].startLba) {
      return FailAt(sheet_.tracks[t].line, TrackName(sheet_.tracks[t]) + " has no frames");
    }
  }
  return true;
}

}  // namespace

bool BuildDiscLayout(const CueSheet& sheet, const std::vector<uint64_t>& fileSizes,
                     DiscLayout& layout, std::string& error) {
  LayoutBuilder builder(sheet, fileSizes, layout);
  if (builder.Build()) return true;
  error = builder.error();
  // The builder writes straight into the caller's layout, so a failure half way has to clear it.
  layout = DiscLayout{};
  return false;
}

const Extent& ExtentAt(const DiscLayout& layout, int32_t lba) {
  // Finds the first extent that starts after lba and steps back one. With extents at 0, 150 and
  // 5150, block 200 finds 5150 and returns the one at 150. A block below 0 or an empty layout
  // would step before the beginning.
  const auto after =
      std::upper_bound(layout.extents.begin(), layout.extents.end(), lba,
                       [](int32_t value, const Extent& extent) { return value < extent.firstLba; });
  return *(after - 1);
}

}  // namespace emulated
