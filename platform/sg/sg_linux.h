// The machine's CD/DVD drives through the kernel's SCSI pass-through (SG_IO). One host adapter
// stands for one kernel (host, channel) pair; its targets and logical units are the kernel's.
// Only CD/DVD drives are visible, so no command can ever reach a disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/aspi/host_adapter.h"
#include "platform/sg/sg_node.h"

namespace aspi {

// A drive of an SG_IO adapter: its address there and its open device node.
struct SgDrive {
  uint8_t target = 0;
  uint8_t lun = 0;
  DeviceNode node;
};

class SgHostAdapter : public HostAdapter {
 public:
  SgHostAdapter(AdapterIdentity identity, std::vector<SgDrive> drives);

  AdapterIdentity Identity() const override { return identity_; }
  int DeviceType(uint8_t target, uint8_t lun) const override;
  // One SG_IO call. The caller's time-out is enforced by the layer; the kernel gets a generous
  // one of its own. A running command cannot be cancelled: the kernel has no way to take it
  // back once it is on the bus, so Cancel is left as the no-op of the base class.
  void Execute(ScsiCommand& command) override;

 private:
  const SgDrive* Find(uint8_t target, uint8_t lun) const;

  const AdapterIdentity identity_;
  const std::vector<SgDrive> drives_;
};

// Scans <sysfsRoot>/class/scsi_device for CD/DVD drives and opens their nodes under devRoot
// (/dev/srN preferred, else /dev/sgN). Adapters come in ascending (host, channel) order; a drive
// whose node cannot be opened is left out, and an adapter without drives is not listed. The
// nodes refused for lack of permission replace those RefusedDriveNodes lists.
HostAdapterList FindSgHostAdapters(const std::string& sysfsRoot = "/sys",
                                   const std::string& devRoot = "/dev",
                                   const OpenNodeFunction& open = OpenNodeWithSystem);

// The refused node of every drive the last scan of the machine's drives left out for lack of
// permission, in scan order; empty before the first scan. Each scan replaces the list, and any
// thread may read it.
std::vector<RefusedNode> RefusedDriveNodes();

}  // namespace aspi
