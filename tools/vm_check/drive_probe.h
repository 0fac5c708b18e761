// What velora-vm-check asks of the player's drive code and of the process around it: the
// drive list with the messages its building showed, the last error in words, waiting for a
// disc, and the device nodes the transport holds open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cdrom/drive_list.h"
#include "tools/vm_check/check_list.h"
#include "tools/vm_check/kernel_view.h"

// The lead-out address of a disc of one track, by ReadTOC in LBA or MSF form; nothing when
// the table cannot be read or holds more than one track.
std::optional<uint32_t> ReadLeadOut(bool msf);

// FindCdRomDrives, with every message it shows caught through the message seam.
std::vector<std::string> FindDrivesCatchingMessages();

// The one drive the kernel lists; false (and a failed check) when there is not exactly one.
bool FindKernelDrive(CheckList& checks, KernelDrive& drive);

// FindCdRomDrives finds the kernel's drive at its address, silently; false (and a failed
// check) when it does not find exactly one drive.
bool FindTheDrive(CheckList& checks, const KernelDrive& kernel);

// CdRom's last error by name, with the sense key, ASC and ASCQ, e.g.
// "Err_SenseNotReady 02/3A/00".
std::string LastError();

// Passes when `result` (of a CdRom command just run) is true.
bool ExpectSuccess(CheckList& checks, bool result, const std::string& what);
// Passes when `result` is false and CdRom's last error is `expected`.
bool ExpectFailure(CheckList& checks, bool result, TASPIError expected, const std::string& what);

// Polls TestUnitReady as the player's status timer does, every 50 ms, while the drive answers
// UNIT ATTENTION or NOT READY; true once it is ready. Each change of answer goes into `seen`.
bool WaitUntilReady(std::vector<std::string>& seen);
// Polls TestUnitReady until it fails; true when it did. The failure goes into `seen`.
bool WaitUntilNotReady(std::vector<std::string>& seen);

struct OpenNode {
  std::string path;
  bool writable = false;
};
// The drive nodes (/dev/srN, /dev/sgN) this process holds open.
std::vector<OpenNode> OpenDeviceNodes();

// The texts joined by ", ".
std::string Join(const std::vector<std::string>& texts);
