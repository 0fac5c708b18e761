// libFuzzer target: any bytes as a CUE sheet; a sheet that parses is then placed on a disc
// with file sizes drawn from the input, and the layout's promises are checked, and its
// CD-Text packs are built: whatever its texts, they fit their blocks, in order, each with its
// CRC.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/cd_text_packs.h"
#include "platform/emulated/cue_sheet.h"
#include "platform/emulated/disc_layout.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"

namespace {

// Mostly whole sectors, now and then a ragged size, now and then an empty file.
std::vector<uint64_t> FileSizes(const uint8_t* data, std::size_t size, std::size_t files) {
  std::vector<uint64_t> sizes;
  for (std::size_t i = 0; i < files; ++i) {
    const uint8_t pick = data[(i * 31) % size];
    const uint64_t sectorSize = pick & 1 ? 2048 : 2352;
    sizes.push_back((pick * 97u + i * 4500u) * sectorSize + (pick % 7 == 0 ? 1 : 0));
  }
  return sizes;
}

void CheckLayout(const emulated::DiscLayout& layout) {
  int32_t next = 0;
  for (const emulated::Extent& extent : layout.extents) {
    if (extent.firstLba != next || extent.frames <= 0) __builtin_trap();
    next += extent.frames;
  }
  if (next != layout.leadOutLba) __builtin_trap();
  int32_t previous = -1;
  for (const emulated::LayoutTrack& track : layout.tracks) {
    if (track.startLba <= previous || track.startLba >= layout.leadOutLba) __builtin_trap();
    if (emulated::ExtentAt(layout, track.startLba).firstLba > track.startLba) __builtin_trap();
    previous = track.startLba;
  }
}

// One or two blocks (block 0, then block 1), each numbered from sequence 0 and within its 256
// packs.
void CheckCdTextPacks(const std::vector<uint8_t>& packs) {
  if (packs.size() % scsi::kCdTextPackBytes != 0) __builtin_trap();
  std::size_t sequence = 0;
  int block = 0;
  for (std::size_t at = 0; at < packs.size(); at += scsi::kCdTextPackBytes, ++sequence) {
    const int packBlock = (packs[at + scsi::kPackBlock] >> scsi::kPackBlockShift) & 0x07;
    if (packBlock == block + 1 && at > 0) {
      block = packBlock;
      sequence = 0;
    }
    if (packBlock != block || block > 1 || sequence > 255) __builtin_trap();
    if (packs[at + scsi::kPackSequence] != sequence) __builtin_trap();
    const uint16_t crc = scsi::BigEndian16(&packs[at + scsi::kCdTextPackCrcAt]);
    if (crc != scsi::CdTextPackCrc(&packs[at])) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  emulated::CueSheet sheet;
  std::string error;
  if (!emulated::ParseCueSheet(text, "fuzz.cue", sheet, error)) return 0;
  CheckCdTextPacks(emulated::BuildCdTextPacks(sheet));
  emulated::DiscLayout layout;
  if (emulated::BuildDiscLayout(sheet, FileSizes(data, size, sheet.files.size()), layout, error)) {
    CheckLayout(layout);
  }
  return 0;
}
