/*
 * Walks the SCSI devices in sysfs and returns those whose type file reads 5, each with the four
 * numbers of its directory name and its host's proc_name.
 */
#include "tools/vm_check/kernel_view.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kCdDvdType = 5;

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::vector<KernelDrive> KernelCdDrives() {
  std::vector<KernelDrive> drives;
  // With an error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/sys/class/scsi_device", error)) {
    KernelDrive drive;
    const std::string name = entry.path().filename().string();
    // "2:0:1:0" gives host 2, channel 0, target 1, lun 0.
    if (std::sscanf(name.c_str(), "%u:%u:%u:%u", &drive.host, &drive.channel, &drive.target,
                    &drive.lun) != 4 ||
        FirstLine(entry.path() / "device" / "type") != std::to_string(kCdDvdType)) {
      continue;
    }
    drive.hostName = FirstLine(fs::path("/sys/class/scsi_host") /
                               ("host" + std::to_string(drive.host)) / "proc_name");
    drives.push_back(drive);
  }
  return drives;
}
