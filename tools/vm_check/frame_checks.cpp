// The case with the ATAPI drive, which reads whole frames of a data disc: READ CD through the
// same request path as ReadCD, its frames checked against the disc image in the drive.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/emulated/cd_sector.h"
#include "platform/emulated/msf.h"
#include "platform/file_io.h"
#include "platform/scsi/scsi_opcodes.h"
#include "tools/vm_check/drive_probe.h"
#include "tools/vm_check/vm_cases.h"

namespace {

constexpr uint8_t kWholeFrame = 0xF8;  // byte 9: sync, headers, user data, EDC/ECC
constexpr uint8_t kUserDataOnly = 0x10;
constexpr uint8_t kInvalidFieldInCdb = 0x24;
constexpr uint8_t kLbaOutOfRange = 0x21;
constexpr std::size_t kSectorBytes = emulated::kMode1UserDataBytes;
constexpr std::size_t kMaxImageBytes = 64u << 20;
// The player reads this many frames per command.
constexpr int32_t kPlayerBlockFrames = 16;

// The parts of a raw Mode 1 frame, checked one by one so that a failure names the part.
struct FramePart {
  const char* name;
  std::size_t offset;
  std::size_t bytes;
};
constexpr FramePart kParts[] = {
    {"sync", 0, 12},
    {"header", 12, 4},
    {"user data", emulated::kMode1UserDataOffset, emulated::kMode1UserDataBytes},
    {"EDC/ECC", emulated::kMode1UserDataOffset + emulated::kMode1UserDataBytes, 288},
};

// Frames `first` .. `first + count - 1` as ReadCD asks for them (opcode BEh, block count in
// bytes 6..8, long timeout, through SendCdb12), but with byte 9 = `selection`: F8h for the
// whole frame of a data sector, 10h for its user data alone (`frameBytes` each), where ReadCD
// sends 18h. The buffer starts out non-zero so that a check can see what the path left in it.
bool ReadFrames(int32_t first, int32_t count, uint8_t selection, std::size_t frameBytes,
                std::vector<uint8_t>& frames) {
  frames.assign(static_cast<std::size_t>(count) * frameBytes, 0x55);
  const uint32_t lengthAndSelection = (static_cast<uint32_t>(count) << 8) + selection;
  return CdRom->SendCdb12(scsi::op::kReadCd, 0, static_cast<uint32_t>(first), lengthAndSelection, 0,
                          frames.data(), static_cast<uint32_t>(frames.size()), aspi::SRB_DIR_IN,
                          CdRom->FLongTimeout);
}

// The frame of block `lba` as this drive builds it from the ISO image: the sync pattern, a
// header of the block's disc time (lba + 150) and mode 1, the 2048 bytes, then zeros. QEMU
// writes the time in binary where a disc holds it in BCD, and computes no EDC/ECC.
std::vector<uint8_t> ExpectedFrame(const std::string& image, int32_t lba) {
  std::vector<uint8_t> frame(kFrameBytes, 0);
  std::fill_n(frame.begin() + 1, 10, 0xFF);
  const emulated::Msf time = emulated::MsfFromFrames(int64_t{lba} + emulated::kMsfLbaOffset);
  frame[12] = static_cast<uint8_t>(time.minute);
  frame[13] = static_cast<uint8_t>(time.second);
  frame[14] = static_cast<uint8_t>(time.frame);
  frame[15] = 1;
  std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(lba * kSectorBytes), kSectorBytes,
              frame.begin() + emulated::kMode1UserDataOffset);
  return frame;
}

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// The first difference between the frames read and the image's frames, in words; empty when
// they match.
std::string FirstDifference(const std::string& image, int32_t first,
                            const std::vector<uint8_t>& frames) {
  const int32_t count = static_cast<int32_t>(frames.size() / kFrameBytes);
  for (int32_t i = 0; i < count; ++i) {
    const std::vector<uint8_t> expected = ExpectedFrame(image, first + i);
    const uint8_t* got = frames.data() + static_cast<std::size_t>(i) * kFrameBytes;
    for (const FramePart& part : kParts) {
      for (std::size_t at = part.offset; at < part.offset + part.bytes; ++at) {
        if (got[at] == expected[at]) continue;
        return "frame " + std::to_string(first + i) + ", " + part.name + " byte " +
               std::to_string(at) + ": " + Hex(got[at]) + ", expected " + Hex(expected[at]);
      }
    }
  }
  return {};
}

struct FrameRead {
  int32_t first;
  int32_t count;
  std::string what;
};

void CheckFrameRead(CheckList& checks, const std::string& image, const FrameRead& read) {
  std::vector<uint8_t> frames;
  if (!ExpectSuccess(checks, ReadFrames(read.first, read.count, kWholeFrame, kFrameBytes, frames),
                     "READ CD (F8h) of " + read.what)) {
    return;
  }
  const std::string difference = FirstDifference(image, read.first, frames);
  checks.Expect(difference.empty(), read.what + ": every frame matches the image", difference);
}

}  // namespace

int CheckAtapiFrames(const std::string& imagePath) {
  CheckList checks;
  std::string image;
  const int error = platform::ReadWholeFile(imagePath, image, kMaxImageBytes);
  if (!checks.Expect(error == 0 && !image.empty() && image.size() % kSectorBytes == 0,
                     "the disc image is read", imagePath + ": " + platform::FileErrorText(error))) {
    return checks.ExitStatus();
  }
  const int32_t sectors = static_cast<int32_t>(image.size() / kSectorBytes);
  KernelDrive kernel;
  if (!FindKernelDrive(checks, kernel) || !FindTheDrive(checks, kernel)) {
    return checks.ExitStatus();
  }
  checks.Note("the kernel's host driver: " + kernel.hostName);
  checks.Expect(SelectActiveDrive(0), "SelectActiveDrive(0)");
  std::vector<std::string> seen;
  checks.Expect(WaitUntilReady(seen), "the disc is ready", Join(seen));
  checks.ExpectEqual(ReadLeadOut(false).value_or(0), sectors,
                     "ReadTOC puts the lead-out at the disc's end");

  // Three of the player's blocks and a half in one command, as far as the adapter takes.
  THostAdapterInfo adapter;
  ExpectSuccess(checks, CdRom->HostAdapterInquiry(DriveAddresses[0].HaId, adapter),
                "host adapter inquiry");
  const int32_t longRead = std::min<int32_t>(
      kPlayerBlockFrames * 7 / 2, static_cast<int32_t>(adapter.MaxTransferLength / kFrameBytes));
  checks.Note("the adapter takes " + std::to_string(adapter.MaxTransferLength) +
              " bytes per command");
  checks.Expect(longRead > kPlayerBlockFrames, "one command can read more than a player's block");
  const std::vector<FrameRead> reads = {
      {0, 1, "the first frame"},
      {16, 5, "frames 16..20"},
      {sectors / 2 + 3, longRead,
       std::to_string(longRead) + " frames from " + std::to_string(sectors / 2 + 3)},
      {sectors - 1, 1, "the last frame"},
      {sectors - kPlayerBlockFrames, kPlayerBlockFrames, "the player's block ending the disc"},
  };
  for (const FrameRead& read : reads)
    CheckFrameRead(checks, image, read);

  std::vector<uint8_t> frames;
  if (ExpectSuccess(checks, ReadFrames(16, 3, kUserDataOnly, kSectorBytes, frames),
                    "READ CD (10h) of frames 16..18")) {
    checks.Expect(std::memcmp(frames.data(), image.data() + 16 * kSectorBytes, frames.size()) == 0,
                  "frames 16..18 read as user data alone match the image", "they differ");
  }
  ExpectFailure(checks, ReadFrames(sectors - 1, 2, kWholeFrame, kFrameBytes, frames),
                Err_SenseIllegalRequest,
                "a read past the last frame fails with Err_SenseIllegalRequest");
  checks.ExpectEqual(CdRom->FSense[12], kLbaOutOfRange, "sense: logical block out of range");
  checks.Expect(std::all_of(frames.begin(), frames.end(), [](uint8_t byte) { return byte == 0; }),
                "the refused read leaves the buffer zero", "it holds other bytes");

  ExpectFailure(checks, CdRom->ReadCD(16, 1, frames.data(), kFrameBytes), Err_SenseIllegalRequest,
                "ReadCD of a data sector (byte 9 = 18h) fails with Err_SenseIllegalRequest");
  checks.ExpectEqual(CdRom->FSense[12], kInvalidFieldInCdb, "sense: invalid field in CDB");
  return checks.ExitStatus();
}
