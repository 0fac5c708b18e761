// velora-vm-check: runs inside the virtual machine of tools/vm-scsi-run and checks the
// player's drive code against a real kernel's SCSI CD-ROM stack (SG_IO on /dev/srN and
// /dev/sgN). One case per run; a PASS or FAIL line per check; exit status 0 when all passed,
// 1 when one failed, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/parse_number.h"
#include "tools/vm_check/vm_cases.h"

namespace {

constexpr const char* kUsage =
    "usage: velora-vm-check CASE\n"
    "  disc SECTORS             a data disc of SECTORS sectors in the drive\n"
    "  tray-open                a drive without a disc\n"
    "  disc-swap BEFORE AFTER   the disc swapped from outside (vm-scsi-run --swap-disc)\n"
    "  no-drive                 no drive at all\n"
    "  no-access                a drive whose nodes the user may not open\n"
    "  atapi-frames IMAGE       whole frames of the data disc IMAGE from the ATAPI drive\n"
    "                           (vm-scsi-run --atapi)\n";

std::optional<int32_t> Sectors(const std::string& text) {
  return platform::ParseNumberIn<int32_t>(text, 1, 450000);
}

std::optional<int> Run(const std::vector<std::string>& args) {
  const std::string name = args.empty() ? "" : args[0];
  if (args.size() == 1) {
    if (name == "tray-open") return CheckTrayOpen();
    if (name == "no-drive") return CheckNoDrive();
    if (name == "no-access") return CheckNoAccess();
  } else if (args.size() == 2 && name == "disc") {
    if (const auto sectors = Sectors(args[1])) return CheckDisc(*sectors);
  } else if (args.size() == 2 && name == "atapi-frames") {
    return CheckAtapiFrames(args[1]);
  } else if (args.size() == 3 && name == "disc-swap") {
    const auto before = Sectors(args[1]);
    const auto after = Sectors(args[2]);
    if (before && after) return CheckDiscSwap(*before, *after);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = Run(std::vector<std::string>(argv + 1, argv + argc))) return *status;
  std::fputs(kUsage, stderr);
  return 2;
}
