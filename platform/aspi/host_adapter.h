// The contract between the ASPI layer and one transport (SG_IO, the emulated drive, a test's
// fake). The layer gives each adapter its own worker thread and calls Execute there, one
// command at a time; DeviceType and Identity may be called from any thread at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/aspi/aspi.h"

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

  // Results. The defaults describe a command that completed with GOOD status.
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

// Replaces the layer's host adapters (stopping the old workers). Tests install fakes and
// emulated drives with it; the program relies on the first use of the layer, which calls
// DiscoverHostAdapters.
void InstallHostAdapters(HostAdapterList adapters);

// The machine's drives (SG_IO adapters) followed by the emulated adapter for the images in
// VELORA_DISC_IMAGES, if any.
HostAdapterList DiscoverHostAdapters();

// A drive's device node that the last scan of the machine's drives could not open for lack of
// permission, and the group that owns the node: its name, or its number when it has none;
// empty when the node could not be examined.
struct RefusedNode {
  std::string path;
  std::string group;
  bool operator==(const RefusedNode&) const = default;
};

// The refused node of every drive the last scan of the machine's drives left out for lack of
// permission, in scan order; empty before the first scan. Each scan replaces the list, and any
// thread may read it.
std::vector<RefusedNode> RefusedDriveNodes();

}  // namespace aspi
