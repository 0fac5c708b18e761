// TASPIDevice: one selected SCSI device reached through ASPI request blocks. It builds the
// blocks, runs one CDB at a time with an event and a time-out, and folds the outcome into one
// TASPIError that stays in FLastError until the next operation. No operation throws.
//
// One object is shared by the user-interface thread and the streaming thread. The player state
// keeps their commands apart; each operation also holds the device's lock, so a command given
// against that rule (the tray button selects the drive before it stops the stream) waits for
// the other thread's command instead of mixing its fields into it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/aspi/aspi.h"
#include "platform/aspi/command_timeout.h"

enum TASPIError : uint8_t {
  Err_None,
  Err_Aborted,
  Err_InvalidRequest,
  Err_HAerror,
  Err_InvalidHostAdapter,
  Err_NoDevice,
  Err_InvalidSrb,
  Err_BufferAlign,
  Err_AspiIsBusy,
  Err_BufferTooBig,
  Err_Unknown,
  Err_CommandTimeout,
  Err_SrbTimeout,
  Err_MessageReject,
  Err_BusReset,
  Err_ParityError,
  Err_RequestSenseFailed,
  Err_SelectionTimeout,
  Err_DataOverrun,
  Err_UnexpectedBusFree,
  Err_BusPhaseSequence,
  Err_CheckCondition,
  Err_TargetBusy,
  Err_TargetReservationConflict,
  Err_TargetQueueFull,
  Err_InvalidDevice,
  Err_NoEvent,
  Err_NotifyTimeout,
  Err_SenseUnknown,
  Err_SenseFileMark,
  Err_SenseEndOfMedia,
  Err_SenseIllegalLength,
  Err_SenseIncorrectLength,
  Err_SenseNoSense,
  Err_SenseRecoveredError,
  Err_SenseNotReady,
  Err_SenseMediumError,
  Err_SenseHardwareError,
  Err_SenseIllegalRequest,
  Err_SenseUnitAttention,
  Err_SenseDataProtect,
  Err_SenseBlankCheck,
  Err_SenseVendorSpecific,
  Err_SenseCopyAborted,
  Err_SenseAbortedCommand,
  Err_SenseEqual,
  Err_SenseVolumeOverflow,
  Err_SenseMiscompare,
  Err_SenseReserved,
};

inline constexpr int kASPIErrorCount = 49;
static_assert(kASPIErrorCount == Err_SenseReserved + 1, "one name for every error code");
// The names of the error codes, indexed by code.
extern const char* const ASPIErrorText[kASPIErrorCount];

// Device type codes: 0..9 are SCSI peripheral types (aspi::DTYPE_CDROM among them), then these
// two.
using aspi::DTYPE_CDROM;
inline constexpr uint8_t DTYPE_INVALID = 10;
inline constexpr uint8_t DTYPE_ANY = 11;

struct TDriveAddress {
  uint8_t HaId;
  uint8_t Target;
  uint8_t Lun;
};
static_assert(sizeof(TDriveAddress) == 3);

struct THostAdapterInfo {
  uint8_t ScsiId = 0;
  uint8_t MaxTargets = 0;
  bool ResidualSupported = false;
  uint32_t MaxTransferLength = 0;
  uint16_t BufferAlignMask = 0;
  std::string ManagerId;
  std::string Identifier;
};

// The decoded 100-byte INQUIRY reply.
struct TInquiryData {
  uint8_t Qualifier = 0;
  uint8_t DeviceType = 0;
  uint8_t TypeModifier = 0;
  bool Removable = false;
  uint8_t IsoVersion = 0;
  uint8_t EcmaVersion = 0;
  uint8_t AnsiVersion = 0;
  bool Aenc = false;
  bool TrmIop = false;
  uint8_t ResponseFormat = 0;
  uint8_t AdditionalLength = 0;
  bool WBus32 = false;
  bool WBus16 = false;
  bool RelAdr = false;
  bool Sync = false;
  bool Linked = false;
  bool CmdQue = false;
  bool SftRe = false;
  std::string VendorId;
  std::string ProductId;
  std::string ProductRevision;
  std::string VendorSpecific;
};

using TDeviceFoundProc = void (*)();

class TASPIDevice {
 public:
  TASPIDevice();
  virtual ~TASPIDevice() = default;
  TASPIDevice(const TASPIDevice&) = delete;
  TASPIDevice& operator=(const TASPIDevice&) = delete;

  // Selection and enumeration of devices.
  virtual void SelectDevice(TDriveAddress Address);
  void TrySelectDevice(TDriveAddress Address);
  int32_t EnumDevices(uint8_t Wanted, TDeviceFoundProc Callback);

  bool ExecSCSICommand(const uint8_t* Cdb, int CdbLength, void* Buffer, uint32_t BufferLength,
                       uint8_t Direction, uint32_t Timeout);
  bool HostAdapterInquiry(uint8_t HaId, THostAdapterInfo& Info);
  bool GetDeviceType(uint8_t& DeviceType, TDriveAddress Address);
  void AbortCommand(uint8_t HaId, aspi::SRB_ExecSCSICmd* Block);
  bool TranslateStatus(uint8_t SrbStatus, uint8_t HaStat, uint8_t TargStat);
  static std::string CopyPrintable(const uint8_t* Source, int Width);

  bool Inquiry(TInquiryData& Data, TDriveAddress Address);

  // CDB builders: clear the buffer, build the CDB, execute it.
  bool SendCdb6(uint8_t Opcode, uint32_t Address, uint8_t Byte4, void* Buffer,
                uint32_t BufferLength, uint8_t Direction, uint32_t Timeout);
  bool SendCdb10(uint8_t Opcode, uint8_t Byte1Bits, uint32_t Lba, uint8_t Byte6, uint16_t Length,
                 void* Buffer, uint32_t BufferLength, uint8_t Direction, uint32_t Timeout);
  bool SendCdb12(uint8_t Opcode, uint8_t Byte1Bits, uint32_t Lba, uint32_t Length, uint8_t Byte10,
                 void* Buffer, uint32_t BufferLength, uint8_t Direction, uint32_t Timeout);

  TDriveAddress SelectedAddress() const { return {FHaId, FTarget, FLun}; }

  // State, written only by the device classes and read by their users.
  int32_t FHostAdapterCount = 0;
  TASPIError FLastError = Err_None;
  uint8_t FSense[aspi::kSenseAreaSize] = {};
  uint32_t FShortTimeout = aspi::CommandTimeoutMs(10000);
  uint32_t FLongTimeout = aspi::CommandTimeoutMs(60000);
  uint8_t FHaId = 0x81;
  uint8_t FTarget = 0;
  uint8_t FLun = 0;
  uint8_t FDeviceType = DTYPE_INVALID;
  TInquiryData FInquiry;
  // Whether the selected device answered the INQUIRY of its selection; when not, FInquiry
  // still holds the texts of the device selected before.
  bool FInquiryAnswered = false;
  THostAdapterInfo FHostAdapterInfo;

 protected:
  // Held for the length of one operation, the fields it writes included; operations call one
  // another, hence recursive.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Use() const {
    return std::unique_lock(use_);
  }

 private:
  mutable std::recursive_mutex use_;
  uint8_t LunBits() const { return static_cast<uint8_t>((FLun & 7) << 5); }
  void RefineFromSense();
};
