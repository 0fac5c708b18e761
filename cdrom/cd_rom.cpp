#include "cdrom/cd_rom.h"

#include <algorithm>
#include <vector>

#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/scsi/read_cd_format.h"
#include "platform/scsi/scsi_opcodes.h"

using namespace aspi;
using namespace scsi;
using namespace scsi::op;

namespace {

// READ TOC reply: a 4-byte header and up to 100 descriptors of 8 bytes.
constexpr uint16_t kTocReplyLength = 4 + 8 * kTocEntries;
// READ TOC format 5 goes in CDB byte 2, the top byte of SendCdb10's block address.
constexpr uint32_t kCdTextFormatField = uint32_t{kTocFormatCdText} << 24;
// Eight language blocks of 256 packs each are all a disc can hold.
constexpr uint16_t kLongestCdTextReply = kCdTextHeaderBytes + 8 * 256 * kCdTextPackBytes;

// Format 0 descriptor: byte 1 ADR and control, 2 track number, 4..7 address.
TTocEntry DecodeTocEntry(const uint8_t* d) {
  TTocEntry entry;
  entry.TrackNumber = d[2];
  entry.Adr = static_cast<uint8_t>(std::min(d[1] >> 4, 4));
  entry.PreEmphasis = d[1] & 0x01;
  entry.CopyPermitted = d[1] & 0x02;
  entry.DataTrack = d[1] & 0x04;
  entry.FourChannel = d[1] & 0x08;
  entry.Address = BigEndian32(&d[4]);
  return entry;
}

}  // namespace

TCdRom::~TCdRom() {
  ReleaseDevice();
}

void TCdRom::ReleaseDevice() {
  LockMedium(false);
  LockUnlockCache(false, 0, 0);
}

void TCdRom::SelectDevice(TDriveAddress Address) {
  const auto use = Use();
  ReleaseDevice();
  TASPIDevice::SelectDevice(Address);
}

bool TCdRom::TestUnitReady() {
  return SendCdb6(kTestUnitReady, 0, 0, nullptr, 0, 0, FShortTimeout);
}

bool TCdRom::ReadTOC(bool MSF, uint8_t StartTrack, TTocData& Toc) {
  uint8_t r[kTocReplyLength];
  if (!SendCdb10(kReadToc, MSF ? 2 : 0, 0, StartTrack, kTocReplyLength, r, sizeof r, SRB_DIR_IN,
                 FShortTimeout)) {
    Toc.FirstTrack = 0;
    Toc.LastTrack = 0;
    Toc.Count = 0;
    return false;
  }
  Toc.FirstTrack = r[2];
  Toc.LastTrack = r[3];
  // The data length counts the bytes after itself. A disc holds at most 99 tracks and the
  // lead-out, so a longer claim is cut to the descriptors the reply buffer can hold.
  const int length = BigEndian16(&r[0]);
  Toc.Count = std::min(std::max(length - 2, 0) / 8, kTocEntries);
  Toc.MSF = MSF;
  for (int i = 0; i < Toc.Count; ++i)
    Toc.Entries[i] = DecodeTocEntry(&r[4 + 8 * i]);
  return true;
}

bool TCdRom::ReadCdText(TCdText& Text) {
  const auto use = Use();
  Text = TCdText{};
  uint8_t header[kCdTextHeaderBytes];
  if (!SendCdb10(kReadToc, 0, kCdTextFormatField, 0, sizeof header, header, sizeof header,
                 SRB_DIR_IN, FShortTimeout)) {
    return false;
  }
  // A claim beyond the longest reply is read as far as that; the decoder then refuses it.
  const auto length =
      static_cast<uint16_t>(std::min<uint32_t>(BigEndian16(header) + 2u, kLongestCdTextReply));
  std::vector<uint8_t> reply(length);
  if (!SendCdb10(kReadToc, 0, kCdTextFormatField, 0, length, reply.data(), length, SRB_DIR_IN,
                 FShortTimeout)) {
    return false;
  }
  return DecodeCdText(reply.data(), reply.size(), Text);
}

bool TCdRom::ReadCD(uint32_t Lba, uint32_t BlockCount, void* Buffer, uint32_t BufferLength,
                    bool C2Pointers) {
  // Bytes 6..8 carry the block count and byte 9 the selection, sent as one 32-bit field.
  const uint8_t selection = kReadCdUserDataAndEdc | (C2Pointers ? kReadCdC2Pointers : 0);
  const uint32_t lengthAndSelection = (BlockCount << 8) + selection;
  return SendCdb12(kReadCd, 0, Lba, lengthAndSelection, 0, Buffer, BufferLength, SRB_DIR_IN,
                   FLongTimeout);
}

bool TCdRom::StartStopUnit(bool Start, bool LoadEject, bool Immediate) {
  const uint32_t immediateBit = Immediate ? 0x10000 : 0;
  const uint8_t byte4 = static_cast<uint8_t>((LoadEject ? 2 : 0) + (Start ? 1 : 0));
  return SendCdb6(kStartStopUnit, immediateBit, byte4, nullptr, 0, 0, FLongTimeout);
}

void TCdRom::LockMedium(bool Lock) {
  const auto use = Use();
  if (Lock == FMediumLocked) return;
  SendCdb6(kPreventAllowMediumRemoval, 0, Lock ? 1 : 0, nullptr, 0, 0, FShortTimeout);
  FMediumLocked = Lock;
}

bool TCdRom::LockUnlockCache(bool Lock, uint32_t Lba, uint16_t Blocks) {
  return SendCdb10(kLockUnlockCache, Lock ? 2 : 0, Lba, 0, Blocks, nullptr, 0, 0, FShortTimeout);
}
