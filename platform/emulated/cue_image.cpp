/*
 * Opens a disc image from its cue sheet and serves its frames by block address. Opening parses the
 * sheet, opens the files it names, builds the layout from their sizes and then the CD-Text; each
 * step relies on what the earlier ones accepted. A read looks up the extent holding the address,
 * turns the address into a byte offset in that extent's file and fetches from there. Finished
 * images are also entered in a list shared by all threads under one mutex, and leave it on
 * destruction.
 */
#include "platform/emulated/cue_image.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/emulated/cd_sector.h"
#include "platform/emulated/cd_text_packs.h"
#include "platform/file_io.h"
#include "platform/printable_text.h"

namespace emulated {
namespace {

// Cue sheets are a few kilobytes; a larger file is most likely a BIN named by mistake.
constexpr std::size_t kLargestSheet = 1 << 20;

bool ReadSheet(const std::string& cuePath, std::string& text, std::string& error) {
  const int failure = platform::ReadWholeFile(cuePath, text, kLargestSheet);
  if (failure == 0) return true;
  error = platform::PrintableText(cuePath) +
          ": cannot read the cue sheet: " + platform::ReadErrorText(failure, kLargestSheet);
  return false;
}

void SwapSampleBytes(uint8_t* frame) {
  for (std::size_t i = 0; i + 1 < kFrameBytes; i += 2)
    std::swap(frame[i], frame[i + 1]);
}

// The images open now, so a writer can be kept off their files; drives open and drop images
// on their worker threads.
std::mutex OpenImagesLock;
// The pointers own nothing; they stay valid because an image removes itself before its members are
// destroyed.
std::vector<const CueImage*> OpenImages;

}  // namespace

std::vector<std::string> OpenImageFiles() {
  // Held until the paths are copied, so no image can be destroyed halfway through the loop.
  std::lock_guard lock(OpenImagesLock);
  std::vector<std::string> paths;
  for (const CueImage* image : OpenImages)
    paths.insert(paths.end(), image->paths().begin(), image->paths().end());
  return paths;
}

std::unique_ptr<CueImage> CueImage::Open(const std::string& cuePath, std::string& error) {
  std::string text;
  if (!ReadSheet(cuePath, text, error)) return nullptr;
  CueSheet sheet;
  if (!ParseCueSheet(text, cuePath, sheet, error)) return nullptr;
  std::unique_ptr<CueImage> image(new CueImage);
  std::vector<uint64_t> sizes;
  if (!image->OpenFiles(sheet, sizes, error)) return nullptr;
  if (!BuildDiscLayout(sheet, sizes, image->layout_, error)) return nullptr;
  image->cdTextPacks_ = BuildCdTextPacks(sheet);
  image->paths_.push_back(cuePath);
  for (const CueFile& file : sheet.files)
    image->paths_.push_back(file.path);
  // Registered last, when paths_ is complete: other threads see only finished images, and an open
  // that failed earlier was never listed. The destructor takes the same lock, so it must not be
  // held at the failing returns above.
  std::lock_guard lock(OpenImagesLock);
  OpenImages.push_back(image.get());
  return image;
}

CueImage::~CueImage() {
  {
    // An image whose opening failed is not in the list, and the erase then removes nothing.
    std::lock_guard lock(OpenImagesLock);
    OpenImages.erase(std::remove(OpenImages.begin(), OpenImages.end(), this), OpenImages.end());
  }
  for (const OpenFile& file : files_)
    platform::CloseFile(file.fd);
}

bool CueImage::OpenFiles(const CueSheet& sheet, std::vector<uint64_t>& sizes, std::string& error) {
  for (const CueFile& file : sheet.files) {
    int failure = 0;
    const int fd = platform::OpenRegularFile(file.path, failure);
    if (fd < 0) {
      error = SheetPlace(sheet.cuePath, file.line) + "cannot open " + Quoted(file.path) + ": " +
              platform::FileErrorText(failure);
      return false;
    }
    // Stored before the decoder is tried, so that the destructor closes the descriptor if that
    // fails.
    files_.push_back({fd, file.bigEndian, nullptr});
    if (!file.soundFile) {
      sizes.push_back(platform::FileSize(fd));
      continue;
    }
    std::string what;
    files_.back().sound = SoundFile::Open(fd, file.path, what);
    if (!files_.back().sound) {
      error = SheetPlace(sheet.cuePath, file.line) + what;
      return false;
    }
    // Given as if the sound were a raw BIN, so the layout reckons in bytes for both: 10 frames
    // count as 23520 bytes.
    sizes.push_back(static_cast<uint64_t>(files_.back().sound->Frames()) * kFrameBytes);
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
  // With 2352-byte sectors, an extent at byte 0 and frame 150 puts frame 152 at byte 4704; a sound
  // file gets that divided back to frame 2.
  const int64_t offset = extent.byteOffset + (lba - extent.firstLba) * sectorSize + skip;
  const OpenFile& file = files_[extent.file];
  if (!file.sound) return platform::ReadFullyAt(file.fd, out, bytes, offset);
  // Sound files hold audio tracks only, whose frames are read whole.
  return bytes == kFrameBytes && skip == 0 && file.sound->ReadFrame(offset / sectorSize, out);
}

bool CueImage::ReadFrame(int32_t lba, uint8_t* frame) const {
  const Extent& extent = ExtentAt(layout_, lba);
  const LayoutTrack& track = layout_.tracks[extent.track];
  if (track.sectorSize == static_cast<int>(kMode1UserDataBytes)) {
    if (!ReadSector(extent, lba, 0, kMode1UserDataBytes, frame + kMode1UserDataOffset)) {
      return false;
    }
    // Must follow the read, because the EDC and parity are computed over the user data.
    EncodeMode1Sector(lba, frame);
    return true;
  }
  if (!ReadSector(extent, lba, 0, kFrameBytes, frame)) return false;
  // The silence test has to come before files_ is indexed, as kSilence is no file's index.
  if (track.mode == TrackMode::kAudio && extent.file != kSilence && files_[extent.file].bigEndian) {
    SwapSampleBytes(frame);
  }
  return true;
}

bool CueImage::ReadUserData(int32_t lba, uint8_t* data) const {
  const Extent& extent = ExtentAt(layout_, lba);
  const bool raw = layout_.tracks[extent.track].sectorSize == static_cast<int>(kFrameBytes);
  // Raw sectors carry 16 bytes of sync and header before the user data; 2048-byte sectors start
  // with it.
  return ReadSector(extent, lba, raw ? kMode1UserDataOffset : 0, kMode1UserDataBytes, data);
}

}  // namespace emulated
