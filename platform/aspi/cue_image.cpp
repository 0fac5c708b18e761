/*
 * Opens a cue sheet with the data files it names and reads the disc's sectors by LBA. Open parses
 * the sheet, opens the files and has BuildDiscLayout make a layout from the sheet and the file
 * sizes; a failing step ends it with null. Each read then finds the extent holding the LBA, which
 * leads to the track and the file, and works out a byte offset for pread.
 */
#include "platform/aspi/cue_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/aspi/cd_sector.h"

namespace aspi {
namespace {

// Cue sheets are a few kilobytes; a larger file is most likely a BIN named by mistake.
constexpr off_t kLargestSheet = 1 << 20;

bool ReadSheet(const std::string& cuePath, std::string& text, std::string& error) {
  const int fd = open(cuePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = cuePath + ": cannot open the cue sheet: " + strerror(errno);
    return false;
  }
  struct stat status {};
  std::string problem;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  } else if (status.st_size > kLargestSheet) {
    problem = "larger than 1 MiB";
  } else {
    text.resize(static_cast<std::size_t>(status.st_size));
    const ssize_t got = pread(fd, text.data(), text.size(), 0);
    if (got < 0) problem = strerror(errno);
    // Cut to what pread returned, so a file that shrank after fstat leaves no trailing NULs. An
    // empty file gives an empty text and success.
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  }
  close(fd);
  if (problem.empty()) return true;
  error = cuePath + ": cannot read the cue sheet: " + problem;
  return false;
}

// pread may return fewer bytes than asked, so the loop goes on from where it stopped. End of file
// before the last byte is a failure, and out may then be partly overwritten.
bool ReadFully(int fd, uint8_t* out, std::size_t bytes, int64_t offset) {
  while (bytes > 0) {
    const ssize_t got = pread(fd, out, bytes, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    bytes -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

void SwapSampleBytes(uint8_t* frame) {
  for (std::size_t i = 0; i + 1 < kFrameBytes; i += 2)
    std::swap(frame[i], frame[i + 1]);
}

}  // namespace

std::unique_ptr<CueImage> CueImage::Open(const std::string& cuePath, std::string& error) {
  std::string text;
  if (!ReadSheet(cuePath, text, error)) return nullptr;
  CueSheet sheet;
  if (!ParseCueSheet(text, cuePath, sheet, error)) return nullptr;
  std::unique_ptr<CueImage> image(new CueImage);
  std::vector<uint64_t> sizes;
  if (!image->OpenFiles(sheet, sizes, error)) return nullptr;
  if (!BuildDiscLayout(sheet, sizes, image->layout_, error)) return nullptr;
  return image;
}

CueImage::~CueImage() {
  for (const OpenFile& file : files_)
    close(file.fd);
}

bool CueImage::OpenFiles(const CueSheet& sheet, std::vector<uint64_t>& sizes, std::string& error) {
  for (const CueFile& file : sheet.files) {
    const std::string where = sheet.cuePath + ":" + std::to_string(file.line) + ": ";
    const int fd = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = where + "cannot open '" + file.path + "': " + strerror(errno);
      return false;
    }
    // Stored before the checks below can fail, so that the destructor closes the descriptor even
    // when Open gives up. Entries keep the order of sheet.files, as do the sizes.
    files_.push_back({fd, file.bigEndian});
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      error = where + "'" + file.path + "' is not a regular file";
      return false;
    }
    sizes.push_back(static_cast<uint64_t>(status.st_size));
  }
  return true;
}

const LayoutTrack& CueImage::TrackOf(int32_t lba) const {
  return layout_.tracks[ExtentAt(layout_, lba).track];
}

bool CueImage::ReadSector(const Extent& extent, int32_t lba, std::size_t skip, std::size_t bytes,
                          uint8_t* out) const {
  if (extent.file == kSilence) {
    std::memset(out, 0, bytes);
    return true;
  }
  const int64_t sectorSize = layout_.tracks[extent.track].sectorSize;
  // With 2352-byte sectors, byteOffset 0, firstLba 150 and skip 16, LBA 152 is read at 2 * 2352 +
  // 16 = 4720. The 64-bit sectorSize keeps the product from overflowing on large files.
  const int64_t offset = extent.byteOffset + (lba - extent.firstLba) * sectorSize + skip;
  return ReadFully(files_[extent.file].fd, out, bytes, offset);
}

bool CueImage::ReadFrame(int32_t lba, uint8_t* frame) const {
  const Extent& extent = ExtentAt(layout_, lba);
  const LayoutTrack& track = layout_.tracks[extent.track];
  // Such a track stores user data only. It is read straight to its place inside the frame, and
  // must be there before EncodeMode1Sector gets the buffer.
  if (track.sectorSize == static_cast<int>(kMode1UserDataBytes)) {
    if (!ReadSector(extent, lba, 0, kMode1UserDataBytes, frame + kMode1UserDataOffset)) {
      return false;
    }
    EncodeMode1Sector(lba, frame);
    return true;
  }
  if (!ReadSector(extent, lba, 0, kFrameBytes, frame)) return false;
  // kSilence stands for no file, so it must be ruled out before files_ is indexed.
  if (track.mode == TrackMode::kAudio && extent.file != kSilence && files_[extent.file].bigEndian) {
    SwapSampleBytes(frame);
  }
  return true;
}

bool CueImage::ReadUserData(int32_t lba, uint8_t* data) const {
  const Extent& extent = ExtentAt(layout_, lba);
  const bool raw = layout_.tracks[extent.track].sectorSize == static_cast<int>(kFrameBytes);
  return ReadSector(extent, lba, raw ? kMode1UserDataOffset : 0, kMode1UserDataBytes, data);
}

}  // namespace aspi
