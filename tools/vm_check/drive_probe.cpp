/*
 * Runs commands through the shared CdRom object and turns their outcome into checks and readable
 * text. FindKernelDrive supplies the drive that FindTheDrive compares with, and FindTheDrive
 * builds the drive list whose first entry the checks use. LastError reads the error and sense that
 * the latest command left in CdRom, so ExpectSuccess, ExpectFailure and the two waits need it to
 * be read before another command is sent.
 */
#include "tools/vm_check/drive_probe.h"

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/message_box.h"

namespace {

namespace fs = std::filesystem;

// Generous for an emulated machine; a drive that has not settled by then has failed.
constexpr int kMaxPolls = 1200;
// With 1200 polls this gives a drive about 60 seconds, besides the time the commands take.
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// The open flags of descriptor `fd` from /proc/self/fdinfo ("flags:\t0100002", octal).
int OpenFlags(const std::string& fd) {
  // Octal 0100002 masked with O_ACCMODE gives 2, which is O_RDWR. A file that cannot be read
  // leaves 0, which OpenDeviceNodes reports as not writable.
  std::ifstream in("/proc/self/fdinfo/" + fd);
  std::string key;
  int flags = 0;
  while (in >> key) {
    if (key == "flags:") {
      in >> std::oct >> flags;
      break;
    }
  }
  return flags;
}

void NoteChange(std::vector<std::string>& seen) {
  const std::string error = LastError();
  // Only neighbouring repeats are dropped: the answers A, A, B, A are kept as A, B, A.
  if (seen.empty() || seen.back() != error) seen.push_back(error);
}

}  // namespace

std::vector<std::string> FindDrivesCatchingMessages() {
  std::vector<std::string> messages;
  SetMessageHandler([&](const std::string& text) { messages.push_back(text); });
  FindCdRomDrives();
  // The handler refers to the local vector, so it must be gone before the function returns.
  SetMessageHandler(nullptr);
  return messages;
}

bool FindKernelDrive(CheckList& checks, KernelDrive& drive) {
  const std::vector<KernelDrive> drives = KernelCdDrives();
  if (!checks.ExpectEqual(static_cast<long long>(drives.size()), 1,
                          "the kernel lists one CD/DVD drive")) {
    return false;
  }
  drive = drives.front();
  return true;
}

bool FindTheDrive(CheckList& checks, const KernelDrive& kernel) {
  const std::vector<std::string> messages = FindDrivesCatchingMessages();
  checks.Expect(messages.empty(), "no message while the drive list is built", Join(messages));
  // Only the count decides the result; a wrong address or adapter name is a failed check but lets
  // the caller go on.
  if (!checks.ExpectEqual(DriveCount, 1, "FindCdRomDrives finds exactly one drive")) return false;
  const TDriveAddress address = DriveAddresses[0];
  checks.ExpectEqual(address.HaId, 0, "the drive is on host adapter 0");
  checks.ExpectEqual(address.Target, kernel.target, "its target is the kernel's target");
  checks.ExpectEqual(address.Lun, kernel.lun, "its logical unit is the kernel's");
  THostAdapterInfo adapter;
  ExpectSuccess(checks, CdRom->HostAdapterInquiry(address.HaId, adapter), "host adapter inquiry");
  checks.ExpectEqual(adapter.ManagerId, "Linux SG_IO", "the adapter is an SG_IO adapter");
  checks.ExpectEqual(adapter.Identifier, kernel.hostName.substr(0, 16),
                     "the adapter is named by the kernel's host driver");
  return true;
}

std::optional<uint32_t> ReadLeadOut(bool msf) {
  TTocData toc;
  // Two entries mean one track and the lead-out, which is then entry 1.
  if (!CdRom->ReadTOC(msf, 0, toc) || toc.Count != 2) return std::nullopt;
  return toc.Entries[1].Address;
}

std::string LastError() {
  char sense[16];
  // The low four bits of byte 2 are the sense key; the upper bits are flags.
  std::snprintf(sense, sizeof sense, " %02X/%02X/%02X", CdRom->FSense[2] & 0x0F, CdRom->FSense[12],
                CdRom->FSense[13]);
  return ASPIErrorText[CdRom->FLastError] + std::string(sense);
}

bool ExpectSuccess(CheckList& checks, bool result, const std::string& what) {
  return checks.Expect(result, what, result ? "" : LastError());
}

bool ExpectFailure(CheckList& checks, bool result, TASPIError expected, const std::string& what) {
  return checks.Expect(!result && CdRom->FLastError == expected, what,
                       result ? "it succeeded" : LastError());
}

bool WaitUntilReady(std::vector<std::string>& seen) {
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    if (CdRom->TestUnitReady()) return true;
    NoteChange(seen);
    // Only these two errors are expected to pass with time; another one ends the wait at once.
    if (CdRom->FLastError != Err_SenseUnitAttention && CdRom->FLastError != Err_SenseNotReady) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

bool WaitUntilNotReady(std::vector<std::string>& seen) {
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    if (!CdRom->TestUnitReady()) {
      NoteChange(seen);
      return true;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return false;
}

std::vector<OpenNode> OpenDeviceNodes() {
  std::vector<OpenNode> nodes;
  std::error_code error;
  // With an error code passed in, a directory that cannot be opened gives an empty list instead of
  // an exception.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    const std::string target = fs::read_symlink(entry.path(), unreadable).string();
    if (target.rfind("/dev/sr", 0) != 0 && target.rfind("/dev/sg", 0) != 0) continue;
    const int access = OpenFlags(entry.path().filename().string()) & O_ACCMODE;
    nodes.push_back({target, access == O_RDWR});
  }
  return nodes;
}

std::string Join(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts)
    joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}
