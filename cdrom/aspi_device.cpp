#include "cdrom/aspi_device.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

#include "platform/event.h"
#include "platform/message_loop.h"
#include "platform/scsi/byte_order.h"

using namespace aspi;
using namespace scsi;

const char* const ASPIErrorText[] = {
    "Err_None",
    "Err_Aborted",
    "Err_InvalidRequest",
    "Err_HAerror",
    "Err_InvalidHostAdapter",
    "Err_NoDevice",
    "Err_InvalidSrb",
    "Err_BufferAlign",
    "Err_AspiIsBusy",
    "Err_BufferTooBig",
    "Err_Unknown",
    "Err_CommandTimeout",
    "Err_SrbTimeout",
    "Err_MessageReject",
    "Err_BusReset",
    "Err_ParityError",
    "Err_RequestSenseFailed",
    "Err_SelectionTimeout",
    "Err_DataOverrun",
    "Err_UnexpectedBusFree",
    "Err_BusPhaseSequence",
    "Err_CheckCondition",
    "Err_TargetBusy",
    "Err_TargetReservationConflict",
    "Err_TargetQueueFull",
    "Err_InvalidDevice",
    "Err_NoEvent",
    "Err_NotifyTimeout",
    "Err_SenseUnknown",
    "Err_SenseFileMark",
    "Err_SenseEndOfMedia",
    "Err_SenseIllegalLength",
    "Err_SenseIncorrectLength",
    "Err_SenseNoSense",
    "Err_SenseRecoveredError",
    "Err_SenseNotReady",
    "Err_SenseMediumError",
    "Err_SenseHardwareError",
    "Err_SenseIllegalRequest",
    "Err_SenseUnitAttention",
    "Err_SenseDataProtect",
    "Err_SenseBlankCheck",
    "Err_SenseVendorSpecific",
    "Err_SenseCopyAborted",
    "Err_SenseAbortedCommand",
    "Err_SenseEqual",
    "Err_SenseVolumeOverflow",
    "Err_SenseMiscompare",
    "Err_SenseReserved",
};
// Only the count is checked: two names swapped in the table would still compile, so a new code
// must take the same position in both lists.
static_assert(std::size(ASPIErrorText) == kASPIErrorCount, "a name for every error code");

TASPIDevice::TASPIDevice() {
  const uint32_t support = GetASPI32SupportInfo();
  const uint8_t status = static_cast<uint8_t>(support >> 8);
  // The low byte is the adapter count and the next one a status, of which 0 and 1 pass. For
  // example 0x0102 gives two adapters, while 0x0402 has status 4 and gives none.
  FHostAdapterCount = (status & 0xFE) == 0 ? static_cast<int32_t>(support & 0xFF) : 0;
}

namespace {

// The outcome of SS_ERR with HASTAT_OK, by the target's status byte.
TASPIError TargetStatusError(uint8_t TargStat) {
  switch (TargStat) {
    // A good status still leads ExecSCSICommand to the sense data: if that is empty,
    // RefineFromSense turns the error back into Err_None and the command counts as done.
    case STATUS_GOOD:
    case STATUS_CHKCOND: return Err_CheckCondition;
    case STATUS_BUSY: return Err_TargetBusy;
    case STATUS_RESCONF: return Err_TargetReservationConflict;
    case STATUS_QUEUE_FULL: return Err_TargetQueueFull;
    default: return Err_Unknown;
  }
}

TASPIError HostStatusError(uint8_t HaStat, uint8_t TargStat) {
  if (HaStat == HASTAT_OK) return TargetStatusError(TargStat);
  if (HaStat == HASTAT_TIMEOUT) return Err_CommandTimeout;
  if (HaStat == HASTAT_COMMAND_TIMEOUT) return Err_SrbTimeout;
  // The host codes in this range and the errors from Err_MessageReject to Err_BusPhaseSequence
  // must run in step, since the offset picks the error: one above HASTAT_MESSAGE_REJECT gives
  // Err_BusReset.
  if (HaStat >= HASTAT_MESSAGE_REJECT && HaStat <= HASTAT_PHASE_ERR)
    return static_cast<TASPIError>(Err_MessageReject + (HaStat - HASTAT_MESSAGE_REJECT));
  return Err_Unknown;
}

TASPIError SrbStatusError(uint8_t SrbStatus, uint8_t HaStat, uint8_t TargStat) {
  switch (SrbStatus) {
    case SS_PENDING:
    case SS_COMP: return Err_None;
    case SS_ABORTED:
    case SS_ABORT_FAIL: return Err_Aborted;
    case SS_ERR: return HostStatusError(HaStat, TargStat);
    case SS_INVALID_CMD: return Err_InvalidRequest;
    case SS_INVALID_HA: return Err_InvalidHostAdapter;
    case SS_NO_DEVICE: return Err_NoDevice;
    case SS_INVALID_SRB: return Err_InvalidSrb;
    case SS_BUFFER_ALIGN: return Err_BufferAlign;
    case SS_ASPI_IS_BUSY: return Err_AspiIsBusy;
    case SS_BUFFER_TO_BIG: return Err_BufferTooBig;
    default: return Err_Unknown;
  }
}

// How long the user-interface thread waits for a drive before it looks at its messages again.
constexpr auto kPaintSlice = std::chrono::milliseconds(20);

// On the user-interface thread the wait for a command goes on handling the windows' messages
// (painting, timers), all but the user's input: a drive that hangs never freezes the windows.
uint32_t WaitForCompletion(HANDLE Event, uint32_t Timeout) {
  if (!IsMessageLoopThread() || Timeout == platform::INFINITE)
    return platform::WaitForSingleObject(Event, Timeout);
  const TBusyScope busy;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeout);
  // The deadline is fixed, so time spent on messages counts too. With a Timeout of 50 ms the waits
  // are about 20, 20 and 10 ms; past the deadline the clamp to 0 still polls the event once.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const auto slice = std::clamp(left, std::chrono::milliseconds(0), kPaintSlice);
    const uint32_t result =
        platform::WaitForSingleObject(Event, static_cast<uint32_t>(slice.count()));
    // With one slice or less left, this wait covered all the remaining time, so its result is
    // final. Cancelled waits return the result at hand, which ExecSCSICommand treats as a
    // time-out.
    if (result == platform::WAIT_OBJECT_0 || left <= kPaintSlice || platform::WaitsCancelled())
      return result;
    HandleMessages(false);
  }
}

}  // namespace

bool TASPIDevice::TranslateStatus(uint8_t SrbStatus, uint8_t HaStat, uint8_t TargStat) {
  FLastError = SrbStatusError(SrbStatus, HaStat, TargStat);
  return SrbStatus == SS_PENDING || SrbStatus == SS_COMP;
}

bool TASPIDevice::HostAdapterInquiry(uint8_t HaId, THostAdapterInfo& Info) {
  const auto use = Use();
  SRB_HAInquiry block{};
  block.SRB_Cmd = SC_HA_INQUIRY;
  block.SRB_HaId = HaId;
  SendASPI32Command(&block);
  // This request has no host or target status. With 0xFF an SS_ERR ends as Err_Unknown; zeros
  // would read as HASTAT_OK with STATUS_GOOD and come out as Err_CheckCondition.
  const bool ok = TranslateStatus(block.SRB_Status, 0xFF, 0xFF);
  Info.ScsiId = block.HA_SCSI_ID;
  Info.MaxTargets = block.HA_Unique[3] == 0 ? 8 : block.HA_Unique[3];
  Info.ResidualSupported = (block.HA_Unique[2] & 0x02) != 0;
  Info.MaxTransferLength = LittleEndian32(&block.HA_Unique[4]);
  Info.BufferAlignMask = static_cast<uint16_t>(block.HA_Unique[0] | (block.HA_Unique[1] << 8));
  Info.ManagerId = CopyPrintable(block.HA_ManagerId, 16);
  Info.Identifier = CopyPrintable(block.HA_Identifier, 16);
  return ok;
}

bool TASPIDevice::GetDeviceType(uint8_t& DeviceType, TDriveAddress Address) {
  const auto use = Use();
  SRB_GDEVBlock block{};
  block.SRB_Cmd = SC_GET_DEV_TYPE;
  block.SRB_HaId = Address.HaId;
  block.SRB_Target = Address.Target;
  block.SRB_Lun = Address.Lun;
  SendASPI32Command(&block);
  const bool ok = TranslateStatus(block.SRB_Status, 0xFF, 0xFF);
  // Codes from DTYPE_INVALID up are folded into it, so no reply can be mistaken for DTYPE_ANY.
  DeviceType = ok && block.SRB_DeviceType < DTYPE_INVALID ? block.SRB_DeviceType : DTYPE_INVALID;
  return ok;
}

// The abort's own status is not translated, so the Err_NotifyTimeout set by ExecSCSICommand
// survives.
void TASPIDevice::AbortCommand(uint8_t HaId, SRB_ExecSCSICmd* Block) {
  SRB_Abort block{};
  block.SRB_Cmd = SC_ABORT_SRB;
  block.SRB_HaId = HaId;
  block.SRB_ToAbort = Block;
  SendASPI32Command(&block);
}

bool TASPIDevice::ExecSCSICommand(const uint8_t* Cdb, int CdbLength, void* Buffer,
                                  uint32_t BufferLength, uint8_t Direction, uint32_t Timeout) {
  const auto use = Use();
  FLastError = Err_None;
  std::memset(FSense, 0, sizeof FSense);
  if (FDeviceType == DTYPE_INVALID) {
    FLastError = Err_InvalidDevice;
    return false;
  }
  HANDLE event = platform::CreateEventA(false);
  if (!event) {
    FLastError = Err_NoEvent;
    return false;
  }
  platform::ResetEvent(event);

  SRB_ExecSCSICmd block{};
  block.SRB_Cmd = SC_EXEC_SCSI_CMD;
  block.SRB_HaId = FHaId;
  block.SRB_Flags = Direction | SRB_EVENT_NOTIFY;
  block.SRB_Target = FTarget;
  block.SRB_Lun = FLun;
  block.SRB_BufLen = BufferLength;
  block.SRB_BufPointer = static_cast<uint8_t*>(Buffer);
  block.SRB_SenseLen = kSenseLength;
  block.SRB_CDBLen = static_cast<uint8_t>(CdbLength <= 16 ? CdbLength : 16);
  std::memcpy(block.CDBByte, Cdb, block.SRB_CDBLen);
  block.SRB_PostProc = event;

  // Any answer but SS_PENDING becomes Err_NoDevice, whatever status the block carries, and no
  // event is awaited.
  if (SendASPI32Command(&block) != SS_PENDING) {
    FLastError = Err_NoDevice;
  } else if (WaitForCompletion(event, Timeout) != platform::WAIT_OBJECT_0) {
    FLastError = Err_NotifyTimeout;
    // The layer lets go of an aborted block at once, so it may leave this frame safely.
    AbortCommand(block.SRB_HaId, &block);
  }
  platform::CloseHandle(event);

  // A command that was refused or timed out keeps its error, and FSense stays zeroed.
  if (FLastError == Err_None) {
    std::memcpy(FSense, block.SenseArea, sizeof FSense);
    TranslateStatus(block.SRB_Status, block.SRB_HaStat, block.SRB_TargStat);
  }
  if (FLastError == Err_CheckCondition) RefineFromSense();
  // A recovered error counts as success, yet FLastError keeps its code for callers that want to
  // know.
  return FLastError == Err_None || FLastError == Err_SenseRecoveredError;
}

// Fixed-format sense data: byte 0 response code, byte 2 flags and sense key, byte 3 the
// first information byte. No sense data reads as success: the ASPI layer's sense rule
// (host_adapter.h) turns a CHECK CONDITION without it into a failed request sense, so only an
// SS_ERR with GOOD target status arrives here without sense.
void TASPIDevice::RefineFromSense() {
  // The mask 0x7E ignores the top and the lowest bit, so response codes 0x70, 0x71, 0xF0 and 0xF1
  // are all accepted.
  const uint8_t* s = FSense;
  if (s[0] == 0) {
    FLastError = Err_None;
  } else if ((s[0] & 0x7E) != 0x70) {
    FLastError = Err_SenseUnknown;
  } else if (const uint8_t key = s[2] & 0x0F; key != 0) {
    // The sense errors must follow the key numbers: key 6 gives Err_SenseUnitAttention, key 15
    // Err_SenseReserved. The flag bits below are looked at only when the key is 0, and the first
    // one set wins.
    FLastError = static_cast<TASPIError>(Err_SenseNoSense + key);
  } else if (s[2] & 0x80) {
    FLastError = Err_SenseFileMark;
  } else if (s[2] & 0x40) {
    FLastError = Err_SenseEndOfMedia;
  } else if (s[2] & 0x20) {
    FLastError = Err_SenseIllegalLength;
  } else if (s[3] & 0x80) {
    FLastError = Err_SenseIncorrectLength;
  } else {
    FLastError = Err_SenseNoSense;
  }
}

// Stops at Width or at the first byte below 0x20, so Source needs no terminator. Spaces are kept,
// trailing padding included.
std::string TASPIDevice::CopyPrintable(const uint8_t* Source, int Width) {
  int length = 0;
  while (length < Width && Source[length] >= 0x20)
    ++length;
  return std::string(reinterpret_cast<const char*>(Source), static_cast<std::size_t>(length));
}
