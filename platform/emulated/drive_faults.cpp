// Reads the fault list of VELORA_DISC_FAULTS (syntax in emulated_drive.h) into calls on the
// emulated drives.
#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/emulated/emulated_drive.h"
#include "platform/log.h"
#include "platform/parse_number.h"
#include "platform/printable_text.h"

namespace emulated {

using namespace aspi;
using namespace scsi;
namespace {

using platform::ParseNumber;

// "FIRST-LAST" or "LBA".
std::optional<std::pair<int32_t, int32_t>> FrameRange(std::string_view argument) {
  // "100-120" gives 100 and 120, "7" gives 7 twice, and "9-3" is refused. A leading minus is taken
  // for the dash, which leaves the first number empty. Without a dash, substr up to npos takes the
  // whole argument.
  const std::size_t dash = argument.find('-');
  const auto first = ParseNumber<int32_t>(argument.substr(0, dash));
  const auto last =
      dash == std::string_view::npos ? first : ParseNumber<int32_t>(argument.substr(dash + 1));
  if (!first || !last || *first < 0 || *last < *first) return std::nullopt;
  return std::pair{*first, *last};
}

// A fault on a range of frames, "FIRST-LAST" or "LBA".
template <void (EmulatedDrive::*Add)(int32_t, int32_t)>
bool ApplyRange(EmulatedDrive& drive, std::string_view argument) {
  const auto range = FrameRange(argument);
  if (!range) return false;
  (drive.*Add)(range->first, range->second);
  return true;
}

bool ApplyNoC2(EmulatedDrive& drive, std::string_view argument) {
  // An argument is refused rather than ignored, so that "no-c2=1" is reported as a mistake.
  if (!argument.empty()) return false;
  drive.SetC2Pointers(false);
  return true;
}

bool ApplyRemoveAfterReads(EmulatedDrive& drive, std::string_view argument) {
  const auto reads = ParseNumber<int>(argument);
  // Zero is allowed and takes the disc out at once.
  if (!reads || *reads < 0) return false;
  drive.RemoveDiscAfterReads(*reads);
  return true;
}

bool ApplyHang(EmulatedDrive& drive, std::string_view argument) {
  // The word is tested before the number; anything else is read as a hexadecimal opcode, so "28"
  // means 0x28.
  if (argument == "all") {
    drive.HangNextCommand(EmulatedDrive::kAnyOpcode);
    return true;
  }
  const auto opcode = ParseNumber<uint8_t>(argument, 16);
  if (!opcode) return false;
  drive.HangNextCommand(*opcode);
  return true;
}

bool ApplySlow(EmulatedDrive& drive, std::string_view argument) {
  const auto milliseconds = ParseNumber<int>(argument);
  // Zero is accepted and means no delay, as the drive waits only for a positive one.
  if (!milliseconds || *milliseconds < 0) return false;
  drive.SetDelay(std::chrono::milliseconds(*milliseconds));
  return true;
}

bool ApplyOffset(EmulatedDrive& drive, std::string_view argument) {
  // The sign is dropped so that "+30" and "30" mean the same.
  if (!argument.empty() && argument.front() == '+') argument.remove_prefix(1);
  const auto samples = ParseNumber<int32_t>(argument);
  // Both limits are included. 100000 samples of 4 bytes are 400000 bytes, about 170 frames of 2352
  // bytes.
  if (!samples || *samples < -100000 || *samples > 100000) return false;
  drive.SetReadOffset(*samples);
  return true;
}

bool ApplyRemove(EmulatedDrive& drive, std::string_view argument) {
  if (!argument.empty()) return false;
  drive.RemoveDisc();
  return true;
}

bool ApplyTimed(EmulatedDrive& drive, std::string_view argument) {
  if (!argument.empty()) return false;
  drive.SetTimedReads(true);
  return true;
}

struct FaultKind {
  std::string_view name;
  // Returns false for an argument it refuses, and then leaves the drive untouched.
  bool (*apply)(EmulatedDrive&, std::string_view);
};

// ApplyRange takes the drive's method as a template argument, so its instances fit the same plain
// function pointer as the other functions. Names are compared whole, so "remove" cannot catch
// "remove-after-reads" and the order of entries is free.
constexpr FaultKind kFaultKinds[] = {
    {"unreadable", ApplyRange<&EmulatedDrive::AddUnreadableRange>},
    {"remove-after-reads", ApplyRemoveAfterReads},
    {"hang", ApplyHang},
    {"slow", ApplySlow},
    {"remove", ApplyRemove},
    {"timed", ApplyTimed},
    {"offset", ApplyOffset},
    {"flaky", ApplyRange<&EmulatedDrive::AddFlakyRange>},
    {"c2", ApplyRange<&EmulatedDrive::AddC2ErrorRange>},
    {"no-c2", ApplyNoC2},
};

// "target:name=argument" or "target:name".
bool ApplyFault(std::string_view item, const std::vector<EmulatedHostAdapter*>& adapters) {
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos) return false;
  const auto target = ParseNumber<std::size_t>(item.substr(0, colon));
  if (!target) return false;
  // Targets are numbered through all adapters: target kMostDrives is drive 0 of the second
  // adapter. This matches how MakeEmulatedAdaptersFromEnvironment fills one adapter before
  // starting the next.
  const std::size_t adapter = *target / EmulatedHostAdapter::kMostDrives;
  const auto drive = static_cast<int>(*target % EmulatedHostAdapter::kMostDrives);
  if (adapter >= adapters.size() || drive >= adapters[adapter]->DriveCount()) return false;
  const std::string_view fault = item.substr(colon + 1);
  // Without an equals sign, find gives npos; clamping it to the size makes the whole text the name
  // and leaves the argument empty. Unclamped, npos + 1 would wrap to 0 and make the argument the
  // whole text.
  const std::size_t equals = std::min(fault.find('='), fault.size());
  const std::string_view name = fault.substr(0, equals);
  const std::string_view argument = fault.substr(std::min(equals + 1, fault.size()));
  for (const FaultKind& kind : kFaultKinds) {
    if (kind.name == name) return kind.apply(adapters[adapter]->Drive(drive), argument);
  }
  return false;
}

}  // namespace

void ApplyDriveFaults(std::string_view faults, const std::vector<EmulatedHostAdapter*>& adapters) {
  while (!faults.empty()) {
    const std::size_t end = std::min(faults.find(','), faults.size());
    const std::string_view item = faults.substr(0, end);
    // The clamp covers the last item, which has no comma after it to skip.
    faults.remove_prefix(std::min(end + 1, faults.size()));
    // Items are independent: an empty one, as in "0:remove,,1:timed", is skipped silently, and a
    // bad one is logged while the rest still apply.
    if (item.empty() || ApplyFault(item, adapters)) continue;
    platform::Log(platform::LogLevel::warning,
                  "velora: ignoring the disc fault '%s' in VELORA_DISC_FAULTS",
                  platform::PrintableText(item).c_str());
  }
}

}  // namespace emulated
