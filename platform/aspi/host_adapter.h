// The contract between the ASPI layer and one transport (SG_IO, the emulated drive, a test's
// fake). The layer gives each adapter its own worker thread and calls Execute there, one
// command at a time; DeviceType and Identity may be called from any thread at any time.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/aspi/aspi.h"
#include "platform/scsi/scsi_sense.h"

namespace aspi {

// Device type answered for an address where no device is present.
inline constexpr int kNoDevice = -1;

// What SC_HA_INQUIRY reports of an adapter.
struct AdapterIdentity {
  uint8_t scsiId = 7;
  std::string managerId;   // at most 16 characters
  std::string identifier;  // at most 16 characters
  uint8_t maxTargets = 8;  // 0 is reported as-is; the drive layer reads it as 8
  uint32_t maxTransferLength = 0x10000;
  uint16_t bufferAlignMask = 0;
  bool residualSupported = false;
};

// One SCSI command as the transport sees it. The data buffer belongs to the layer and is
// zero-filled before Execute, so a short reply leaves zeros after the bytes transferred.
struct ScsiCommand {
  uint8_t target = 0;
  uint8_t lun = 0;
  uint8_t cdb[16] = {};
  uint8_t cdbLength = 0;
  bool dataIn = false;
  uint8_t* data = nullptr;
  uint32_t dataLength = 0;

  // Results. The defaults describe a command that completed with GOOD status. A CHECK
  // CONDITION comes with the sense bytes the device returned, as they came; for one whose
  // sense never came back, see ApplySenseRule.
  uint8_t srbStatus = SS_COMP;
  uint8_t haStat = HASTAT_OK;
  uint8_t targStat = STATUS_GOOD;
  uint8_t sense[kSenseAreaSize] = {};
  uint32_t transferred = 0;  // bytes of data the device returned; 0 when the command failed
};

class HostAdapter {
 public:
  virtual ~HostAdapter() = default;
  virtual AdapterIdentity Identity() const = 0;
  // SCSI peripheral device type (0..31) of the device at target/lun, or kNoDevice.
  virtual int DeviceType(uint8_t target, uint8_t lun) const = 0;
  // Runs one command to completion and fills in its results; may block.
  virtual void Execute(ScsiCommand& command) = 0;
  // Called from another thread while Execute may be running: asks it to return early with
  // SS_ABORTED where the transport can. Transports that cannot cancel ignore it.
  virtual void Cancel() {}
};

using HostAdapterList = std::vector<std::unique_ptr<HostAdapter>>;

// Ends a command with CHECK CONDITION and the code as fixed-format sense data (current error).
inline void SetCheckCondition(ScsiCommand& command, const scsi::SenseCode& code) {
  command.srbStatus = SS_ERR;
  command.haStat = HASTAT_OK;
  command.targStat = STATUS_CHKCOND;
  std::memset(command.sense, 0, sizeof command.sense);
  command.sense[0] = 0x70;  // current error, fixed format
  command.sense[2] = code.key;
  command.sense[7] = 10;  // additional sense length: bytes 8..17
  command.sense[12] = code.asc;
  command.sense[13] = code.ascq;
}

// The sense rule: a CHECK CONDITION without sense data (response code 0 in byte 0) is no
// success. The drive layer reads a check condition by its sense and would take one without
// sense for a command that went well, so the layer reports it as ASPI's failed request sense
// (SS_ERR, HASTAT_REQUEST_SENSE_FAILED). The layer applies this to every command a transport
// has run, before the results reach the request block: a transport reports what it saw and
// never makes up for it.
void ApplySenseRule(ScsiCommand& command);

// Replaces the layer's host adapters (stopping the old workers). Tests install fakes and
// emulated drives with it; the program relies on the first use of the layer, which takes the
// adapters of its source.
void InstallHostAdapters(HostAdapterList adapters);

// What finds the host adapters on the layer's first use, unless adapters were installed
// before: the transport table above the layer (platform/transports/), which the drive list
// names. Without a source the layer has no adapters.
using HostAdapterSource = HostAdapterList (*)();
void SetHostAdapterSource(HostAdapterSource source);

}  // namespace aspi
