/*
 * Serves a READ CD command from a disc image in three steps: the CDB is decoded into a request,
 * the request is checked against the disc's layout, and the frames are copied out. The check has
 * to pass before the copy, because both size a frame with SelectedBytes and the copy does not test
 * for its kIllegalMode result. Nothing is kept between calls.
 */
#include "platform/emulated/emulated_read_cd.h"

#include <algorithm>
#include <cstring>

#include "platform/emulated/cd_sector.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/read_cd_format.h"

namespace emulated {

using namespace aspi;
using namespace scsi;
namespace {

constexpr uint8_t kSelectRaw = 0xF8;       // sync, all headers, user data, EDC/ECC
constexpr uint8_t kSelectUserData = 0x10;  // user data only
constexpr int kIllegalMode = -1;

// Bytes of one frame that the selection returns for a track of this mode, or kIllegalMode.
// For CD-DA the user data bit alone counts and returns the whole frame.
int SelectedBytes(TrackMode mode, uint8_t selection) {
  // The C2 bits go first because the exact comparisons below would otherwise fail for a data track
  // asked for with C2 error pointers.
  selection &= static_cast<uint8_t>(~kReadCdC2Field);
  if (selection == 0) return 0;
  // F8h and 10h both give a whole audio frame; 80h, without the user data bit, gives 0 bytes,
  // which is accepted and copies nothing.
  if (mode == TrackMode::kAudio) return (selection & kSelectUserData) ? kFrameBytes : 0;
  if (selection == kSelectRaw) return kFrameBytes;
  if (mode == TrackMode::kMode1 && selection == kSelectUserData) return kMode1UserDataBytes;
  return kIllegalMode;
}

bool TypeMatches(uint8_t expectedType, TrackMode mode) {
  switch (expectedType) {
    case 0: return true;
    case 1: return mode == TrackMode::kAudio;
    case 2: return mode == TrackMode::kMode1;
    case 3: return mode == TrackMode::kMode2;
    default:  // Mode 2 Form 1 or Form 2: the image's Mode 2 tracks are formless
      return false;
  }
}

bool ReadSelected(const CueImage& image, int32_t lba, int bytes, uint8_t* out) {
  return bytes == static_cast<int>(kFrameBytes) ? image.ReadFrame(lba, out)
                                                : image.ReadUserData(lba, out);
}

}  // namespace

ReadCdRequest DecodeReadCd(const uint8_t* cdb) {
  ReadCdRequest request;
  // An address of FFFFFFFFh becomes -1 here, which CheckReadCd refuses; the 64-bit field keeps lba
  // plus a 24-bit count from overflowing.
  request.lba = static_cast<int32_t>(BigEndian32(&cdb[2]));
  request.count = BigEndian24(&cdb[6]);
  request.expectedType = (cdb[1] >> 2) & 0x07;
  request.selection = cdb[9];
  request.subChannel = cdb[10];
  return request;
}

bool WithC2Pointers(const ReadCdRequest& request) {
  return (request.selection & kReadCdC2Field) == kReadCdC2Pointers;
}

CommandResult CheckReadCd(const CueImage& image, const ReadCdRequest& request, bool c2Offered) {
  const bool c2 = (request.selection & kReadCdC2Field) != 0;
  if (request.subChannel != 0 || request.expectedType > 5 ||
      (c2 && !(c2Offered && WithC2Pointers(request)))) {
    return kInvalidFieldInCdb;
  }
  if (request.lba < 0 || request.lba + request.count > image.layout().leadOutLba) {
    return kLbaOutOfRange;
  }
  const int64_t end = request.lba + request.count;
  for (const Extent& extent : image.layout().extents) {
    // Both ranges leave out their end: an extent of 50 frames from 100 covers 100..149, so a
    // request that starts at 150, or whose end is 100, skips it.
    if (extent.firstLba + extent.frames <= request.lba || extent.firstLba >= end) continue;
    const TrackMode mode = image.layout().tracks[extent.track].mode;
    if (!TypeMatches(request.expectedType, mode) ||
        SelectedBytes(mode, request.selection) == kIllegalMode) {
      return kIllegalModeForTrack;
    }
  }
  return std::nullopt;
}

CommandResult TransferReadCd(const CueImage& image, const ReadCdRequest& request,
                             ScsiCommand& command, uint8_t* scratch) {
  uint32_t done = 0;
  const int64_t end = request.lba + request.count;
  const std::size_t c2Bytes = WithC2Pointers(request) ? kC2PointerBytes : 0;
  for (int64_t lba = request.lba; lba < end && done < command.dataLength; ++lba) {
    const int32_t frame = static_cast<int32_t>(lba);
    const int bytes = SelectedBytes(image.TrackOf(frame).mode, request.selection);
    if (bytes == 0) continue;
    const uint32_t room = command.dataLength - done;
    const auto whole = static_cast<uint32_t>(bytes + c2Bytes);
    const bool fits = room >= whole;
    // A read writes the whole selection, so a frame that does not fit goes through scratch to keep
    // it from running past the buffer. With 2352-byte frames and no C2 error pointers, a buffer of
    // 5000 bytes takes two whole frames and the first 296 bytes of a third.
    uint8_t* into = fits ? command.data + done : scratch;
    // A read that fails part-way hands back nothing, as a failed command of a real drive
    // does through the SG_IO transport.
    if (!ReadSelected(image, frame, bytes, into)) return kUnrecoveredReadError;
    std::memset(into + bytes, 0, c2Bytes);
    if (!fits) std::memcpy(command.data + done, scratch, room);
    done += fits ? whole : room;
  }
  // A failed read returns before this, so the count stays untouched although earlier frames may
  // already be in the buffer.
  command.transferred = done;
  return std::nullopt;
}

}  // namespace emulated
