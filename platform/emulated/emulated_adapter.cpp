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
    if (end > 0) paths.emplace_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return paths;
}

}  // namespace

EmulatedHostAdapter::EmulatedHostAdapter(const std::vector<std::string>& cuePaths) {
  for (const std::string& path : cuePaths)
    drives_.push_back(std::make_unique<EmulatedDrive>(path));
}

AdapterIdentity EmulatedHostAdapter::Identity() const {
  AdapterIdentity identity;
  identity.managerId = "Velora";
  identity.identifier = "Emulated CD-ROM";
  identity.maxTargets = static_cast<uint8_t>(drives_.size());
  return identity;
}

int EmulatedHostAdapter::DeviceType(uint8_t target, uint8_t lun) const {
  return target < drives_.size() && lun == 0 ? int{DTYPE_CDROM} : kNoDevice;
}

void EmulatedHostAdapter::Execute(ScsiCommand& command) {
  if (DeviceType(command.target, command.lun) == kNoDevice) {
    command.srbStatus = SS_NO_DEVICE;
    return;
  }
  drives_[command.target]->Execute(command);
}

void EmulatedHostAdapter::Cancel() {
  for (auto& drive : drives_)
    drive->Cancel();
}

std::unique_ptr<HostAdapter> MakeEmulatedAdapterFromEnvironment() {
  const char* images = std::getenv("VELORA_DISC_IMAGES");
  const std::vector<std::string> paths = SplitImageList(images ? images : "");
  if (paths.empty()) return nullptr;
  auto adapter = std::make_unique<EmulatedHostAdapter>(paths);
  if (const char* faults = std::getenv("VELORA_DISC_FAULTS")) ApplyDriveFaults(faults, *adapter);
  return adapter;
}

}  // namespace emulated
