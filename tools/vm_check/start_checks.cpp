// The cases in which the player finds no drive it can use, and says so.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/vm_check/drive_probe.h"
#include "tools/vm_check/kernel_view.h"
#include "tools/vm_check/vm_cases.h"

namespace {

const std::vector<std::string> kNoDriveMessage = {"Velora can not start without a CDROM!"};
// The refused drive is named in the message box too, with the group to join.
const std::vector<std::string> kNoAccessMessage = {
    "Velora can not start without a CDROM!\n\nVelora is not allowed to open the drive /dev/sr0, "
    "which belongs to the group 'cdrom': join that group (sudo usermod -aG cdrom $USER), then log "
    "out and log in again."};

// Standard error caught in a temporary file while it lives; Text ends the catching.
class StderrCatcher {
 public:
  // The flush comes first so that text buffered before the catching still reaches the real
  // standard error. Without a temporary file nothing is redirected, and Text returns an empty
  // string.
  StderrCatcher() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    if (file_) ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~StderrCatcher() {
    Restore();
    if (file_) std::fclose(file_);
  }
  StderrCatcher(const StderrCatcher&) = delete;
  StderrCatcher& operator=(const StderrCatcher&) = delete;

  std::string Text() {
    // Restoring comes before the rewind: descriptor 2 shares its file offset with file_ while
    // redirected, and text still buffered has to reach the file before it is read.
    Restore();
    std::string text;
    if (!file_) return text;
    std::rewind(file_);
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_))
      text.append(buffer, n);
    return text;
  }

 private:
  void Restore() {
    // saved_ is -1 once restored, so the destructor's call after Text does nothing.
    if (saved_ < 0) return;
    // Both streams are flushed while descriptor 2 still points at the file; flushed later, their
    // text would miss it.
    std::cerr.flush();
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_;
};

void CheckNothingFound(CheckList& checks, const std::vector<std::string>& messages,
                       const std::vector<std::string>& expected) {
  checks.ExpectEqual(DriveCount, 0, "FindCdRomDrives finds no drive");
  // The whole list is compared, so a missing, repeated or additional message fails the check.
  checks.Expect(messages == expected, "\"" + expected[0] + "\" goes through the message seam, once",
                Join(messages));
  checks.Expect(!SelectActiveDrive(0), "SelectActiveDrive selects nothing");
}

}  // namespace

int CheckNoDrive() {
  CheckList checks;
  checks.ExpectEqual(static_cast<long long>(KernelCdDrives().size()), 0,
                     "the kernel lists no CD/DVD drive");
  // The search runs while the arguments are evaluated, so DriveCount already holds its result when
  // CheckNothingFound reads it.
  CheckNothingFound(checks, FindDrivesCatchingMessages(), kNoDriveMessage);
  return checks.ExitStatus();
}

int CheckNoAccess() {
  CheckList checks;
  // The kernel must list the drive here; otherwise finding none would only show that there is no
  // drive, not that access was refused.
  checks.ExpectEqual(static_cast<long long>(KernelCdDrives().size()), 1,
                     "the kernel lists one CD/DVD drive");
  StderrCatcher catcher;
  const std::vector<std::string> messages = FindDrivesCatchingMessages();
  // Taken before the remaining checks, so the notes hold only what the search wrote to standard
  // error.
  const std::string notes = catcher.Text();
  CheckNothingFound(checks, messages, kNoAccessMessage);
  checks.Expect(OpenDeviceNodes().empty(), "no drive node is held open");
  const std::string hint =
      "velora: cannot open /dev/sr0: permission denied; add yourself to the group 'cdrom'\n";
  checks.ExpectEqual(notes, hint, "standard error names the node and the group to join");
  return checks.ExitStatus();
}
