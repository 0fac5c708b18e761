// The three CDB builders every command goes through, and INQUIRY.
#include <cstring>

#include "cdrom/aspi_device.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/scsi_opcodes.h"

using namespace aspi;
using namespace scsi;

// Address has 21 bits: its top five share byte 1 with the LUN, the rest fill bytes 2 and 3. So the
// 0x10000 that StartStopUnit passes for Immediate becomes bit 0 of byte 1.
bool TASPIDevice::SendCdb6(uint8_t Opcode, uint32_t Address, uint8_t Byte4, void* Buffer,
                           uint32_t BufferLength, uint8_t Direction, uint32_t Timeout) {
  // Taken before LunBits reads FLun, because Inquiry changes the selection fields for a while
  // under the same lock.
  const auto use = Use();
  // A short or failed transfer then leaves zeros instead of stale bytes, which lets callers pass
  // uninitialised arrays. BufferLength must not exceed the real size of Buffer; commands without
  // data pass null.
  if (Buffer) std::memset(Buffer, 0, BufferLength);
  uint8_t cdb[6] = {};
  cdb[0] = Opcode;
  cdb[1] = static_cast<uint8_t>(LunBits() | ((Address >> 16) & 0x1F));
  cdb[2] = static_cast<uint8_t>(Address >> 8);
  cdb[3] = static_cast<uint8_t>(Address);
  cdb[4] = Byte4;
  return ExecSCSICommand(cdb, sizeof cdb, Buffer, BufferLength, Direction, Timeout);
}

bool TASPIDevice::SendCdb10(uint8_t Opcode, uint8_t Byte1Bits, uint32_t Lba, uint8_t Byte6,
                            uint16_t Length, void* Buffer, uint32_t BufferLength, uint8_t Direction,
                            uint32_t Timeout) {
  const auto use = Use();
  if (Buffer) std::memset(Buffer, 0, BufferLength);
  uint8_t cdb[10] = {};
  cdb[0] = Opcode;
  // The mask keeps Byte1Bits out of the three LUN bits: LUN 2 with Byte1Bits 2 gives 0x42.
  cdb[1] = static_cast<uint8_t>(LunBits() | (Byte1Bits & 0x1F));
  // Lba fills bytes 2..5, so a command that wants a page or format code in byte 2 passes it
  // shifted left by 24.
  PutBigEndian32(&cdb[2], Lba);
  cdb[6] = Byte6;
  PutBigEndian16(&cdb[7], Length);
  return ExecSCSICommand(cdb, sizeof cdb, Buffer, BufferLength, Direction, Timeout);
}

bool TASPIDevice::SendCdb12(uint8_t Opcode, uint8_t Byte1Bits, uint32_t Lba, uint32_t Length,
                            uint8_t Byte10, void* Buffer, uint32_t BufferLength, uint8_t Direction,
                            uint32_t Timeout) {
  const auto use = Use();
  if (Buffer) std::memset(Buffer, 0, BufferLength);
  uint8_t cdb[12] = {};
  cdb[0] = Opcode;
  cdb[1] = static_cast<uint8_t>(LunBits() | (Byte1Bits & 0x1F));
  PutBigEndian32(&cdb[2], Lba);
  // Length covers bytes 6..9. ReadCD relies on this to send its block count in 6..8 and its
  // selection in 9.
  PutBigEndian32(&cdb[6], Length);
  cdb[10] = Byte10;
  return ExecSCSICommand(cdb, sizeof cdb, Buffer, BufferLength, Direction, Timeout);
}

namespace {

constexpr uint8_t kInquiryLength = 100;

bool Bit(uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}

// Standard INQUIRY data: byte 0 qualifier and type, 1 RMB, 2 versions, 3 flags and format,
// 4 additional length, 7 capability bits, 8..15 vendor, 16..31 product, 32..35 revision.
void DecodeInquiry(const uint8_t* b, TInquiryData& Data) {
  Data.Qualifier = b[0] >> 5;
  Data.DeviceType = b[0] & 0x1F;
  Data.TypeModifier = b[1] & 0x7F;
  Data.Removable = Bit(b[1], 7);
  Data.IsoVersion = b[2] >> 6;
  Data.EcmaVersion = (b[2] >> 3) & 0x07;
  Data.AnsiVersion = b[2] & 0x07;
  Data.Aenc = Bit(b[3], 7);
  Data.TrmIop = Bit(b[3], 6);
  Data.ResponseFormat = b[3] & 0x0F;
  Data.AdditionalLength = b[4];
  Data.WBus32 = Bit(b[7], 6);
  Data.WBus16 = Bit(b[7], 5);
  Data.RelAdr = Bit(b[7], 7);
  Data.Sync = Bit(b[7], 4);
  Data.Linked = Bit(b[7], 3);
  Data.CmdQue = Bit(b[7], 1);
  Data.SftRe = Bit(b[7], 0);
  Data.VendorId = TASPIDevice::CopyPrintable(&b[8], 8);
  Data.ProductId = TASPIDevice::CopyPrintable(&b[16], 16);
  Data.ProductRevision = TASPIDevice::CopyPrintable(&b[32], 4);
  Data.VendorSpecific = TASPIDevice::CopyPrintable(&b[36], 20);
}

}  // namespace

// The builders take the LUN from the selection fields, not from a parameter, so Address is put
// there for one command and the old selection restored whether it succeeds or fails.
bool TASPIDevice::Inquiry(TInquiryData& Data, TDriveAddress Address) {
  const auto use = Use();
  const TDriveAddress noted = SelectedAddress();
  FHaId = Address.HaId;
  FTarget = Address.Target;
  FLun = Address.Lun;
  uint8_t reply[kInquiryLength];
  const bool ok =
      SendCdb6(op::kInquiry, 0, kInquiryLength, reply, sizeof reply, SRB_DIR_IN, FShortTimeout);
  // After an error Data keeps what it held before, rather than being filled from a zeroed reply.
  if (FLastError == Err_None) DecodeInquiry(reply, Data);
  FHaId = noted.HaId;
  FTarget = noted.Target;
  FLun = noted.Lun;
  return ok;
}
