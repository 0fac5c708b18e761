// The CD/DVD drives as the kernel lists them in sysfs, read here on their own so that the
// player's discovery can be checked against them.
#pragma once

#include <string>
#include <vector>

struct KernelDrive {
  unsigned host = 0;
  unsigned channel = 0;
  unsigned target = 0;
  unsigned lun = 0;
  std::string hostName;  // the host adapter driver's name (scsi_host/hostN/proc_name)
};

std::vector<KernelDrive> KernelCdDrives();
