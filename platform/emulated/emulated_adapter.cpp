/*
 * Presents emulated drives as host adapters, built from a list of CUE sheets in the environment.
 * The list is split into paths, shared out among adapters of at most kMostDrives drives, and any
 * faults asked for are set before the adapters are returned. From then on an adapter forwards a
 * command to the drive its target number selects.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/emulated/emulated_drive.h"

namespace emulated {

using namespace aspi;
using namespace scsi;
namespace {

std::vector<std::string> SplitImageList(std::string_view list) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(':'), list.size());
    // Empty entries get no drive, so "a.cue::b.cue" makes b.cue target 1. A path cannot itself
    // contain a colon.
    if (end > 0) paths.emplace_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return paths;
}

}  // namespace

EmulatedHostAdapter::EmulatedHostAdapter(const std::vector<std::string>& cuePaths) {
  // A sheet that fails to load still gets its drive, left empty, so the later targets keep their
  // numbers.
  for (const std::string& path : cuePaths)
    drives_.push_back(std::make_unique<EmulatedDrive>(path));
}

AdapterIdentity EmulatedHostAdapter::Identity() const {
  AdapterIdentity identity;
  identity.managerId = "Velora";
  identity.identifier = "Emulated CD-ROM";
  identity.maxTargets = static_cast<uint8_t>(std::min(drives_.size(), kMostDrives));
  return identity;
}

int EmulatedHostAdapter::DeviceType(uint8_t target, uint8_t lun) const {
  return target < drives_.size() && lun == 0 ? int{DTYPE_CDROM} : kNoDevice;
}

void EmulatedHostAdapter::Execute(ScsiCommand& command) {
  // This check also keeps the index into drives_ below within range.
  if (DeviceType(command.target, command.lun) == kNoDevice) {
    command.srbStatus = SS_NO_DEVICE;
    return;
  }
  drives_[command.target]->Execute(command);
}

void EmulatedHostAdapter::Cancel() {
  // Goes to all drives, since an idle one ignores it.
  for (auto& drive : drives_)
    drive->Cancel();
}

HostAdapterList MakeEmulatedAdaptersFromEnvironment() {
  const char* images = std::getenv("VELORA_DISC_IMAGES");
  const std::vector<std::string> paths = SplitImageList(images ? images : "");
  HostAdapterList adapters;
  std::vector<EmulatedHostAdapter*> emulated;
  for (std::size_t first = 0; first < paths.size(); first += EmulatedHostAdapter::kMostDrives) {
    const std::size_t end = std::min(paths.size(), first + EmulatedHostAdapter::kMostDrives);
    auto adapter = std::make_unique<EmulatedHostAdapter>(
        std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(first),
                                 paths.begin() + static_cast<std::ptrdiff_t>(end)));
    // The pointer is taken before the move. Moving the unique_ptr does not move the adapter, so it
    // stays valid while the list owns it.
    emulated.push_back(adapter.get());
    adapters.push_back(std::move(adapter));
  }
  const char* faults = std::getenv("VELORA_DISC_FAULTS");
  if (faults != nullptr && !emulated.empty()) ApplyDriveFaults(faults, emulated);
  return adapters;
}

}  // namespace emulated
