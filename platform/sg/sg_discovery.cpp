// Finding the CD/DVD drives in sysfs: every entry of class/scsi_device is named by its kernel
// address "host:channel:target:lun", and its device folder holds the SCSI peripheral type and
// the names of the block (srN) and generic (sgN) nodes the kernel made for it.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "platform/parse_number.h"
#include "platform/sg/sg_linux.h"

namespace aspi {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHighestAspiTarget = 254;
constexpr uint64_t kHighestAspiLun = 7;
constexpr uint32_t kDefaultMaxTransfer = 64 * 1024;
constexpr std::size_t kIdentityWidth = 16;

struct ScsiAddress {
  uint64_t host = 0;
  uint64_t channel = 0;
  uint64_t target = 0;
  uint64_t lun = 0;
  auto operator<=>(const ScsiAddress&) const = default;
};

// A CD/DVD drive as sysfs describes it.
struct DriveEntry {
  ScsiAddress address;
  std::vector<std::string> nodes;  // device node paths, the preferred one first
  std::optional<uint32_t> maxTransfer;
};

std::optional<std::string> ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  return line;
}

std::optional<uint64_t> ReadNumber(const fs::path& file) {
  const auto line = ReadLine(file);
  return line ? platform::ParseNumber<uint64_t>(*line) : std::nullopt;
}

std::optional<ScsiAddress> ParseAddress(std::string_view name) {
  uint64_t parts[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t colon = name.find(':');
    const bool last = i == 3;
    if (last != (colon == std::string_view::npos)) return std::nullopt;
    const auto number = platform::ParseNumber<uint64_t>(name.substr(0, colon));
    if (!number) return std::nullopt;
    parts[i] = *number;
    if (!last) name.remove_prefix(colon + 1);
  }
  return ScsiAddress{parts[0], parts[1], parts[2], parts[3]};
}

// Name of the one entry of `folder` ("sr0" in block/, "sg0" in scsi_generic/).
std::optional<std::string> NodeName(const fs::path& folder) {
  std::error_code error;
  const fs::directory_iterator entries(folder, error);
  if (error || entries == fs::directory_iterator()) return std::nullopt;
  return entries->path().filename().string();
}

std::optional<uint32_t> ReadMaxTransfer(const fs::path& queue) {
  const auto kib = ReadNumber(queue / "max_sectors_kb");
  if (!kib || *kib == 0) return std::nullopt;
  return static_cast<uint32_t>(std::min<uint64_t>(*kib * 1024, UINT32_MAX));
}

// ASPI addresses targets 0..254 and logical units 0..7; a CD/DVD drive beyond them is skipped.
std::optional<DriveEntry> ReadDrive(const fs::path& entry, const std::string& devRoot) {
  const auto address = ParseAddress(entry.filename().string());
  if (!address || address->target > kHighestAspiTarget || address->lun > kHighestAspiLun) {
    return std::nullopt;
  }
  const fs::path device = entry / "device";
  if (ReadNumber(device / "type") != uint64_t{DTYPE_CDROM}) return std::nullopt;
  DriveEntry drive{*address, {}, std::nullopt};
  if (const auto block = NodeName(device / "block")) {
    drive.nodes.push_back(devRoot + "/" + *block);
    drive.maxTransfer = ReadMaxTransfer(device / "block" / *block / "queue");
  }
  if (const auto generic = NodeName(device / "scsi_generic")) {
    drive.nodes.push_back(devRoot + "/" + *generic);
  }
  return drive;
}

std::vector<DriveEntry> ScanDrives(const std::string& sysfsRoot, const std::string& devRoot) {
  std::vector<DriveEntry> drives;
  std::error_code error;
  fs::directory_iterator entry(fs::path(sysfsRoot) / "class" / "scsi_device", error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    if (auto drive = ReadDrive(entry->path(), devRoot)) drives.push_back(std::move(*drive));
  }
  std::sort(drives.begin(), drives.end(),
            [](const DriveEntry& a, const DriveEntry& b) { return a.address < b.address; });
  return drives;
}

std::string ProcName(const std::string& sysfsRoot, uint64_t host) {
  const fs::path file =
      fs::path(sysfsRoot) / "class" / "scsi_host" / ("host" + std::to_string(host)) / "proc_name";
  return ReadLine(file).value_or("").substr(0, kIdentityWidth);
}

// The smaller of two limits, either of which may be unknown.
std::optional<uint32_t> Tighter(std::optional<uint32_t> a, std::optional<uint32_t> b) {
  if (!a || !b) return a ? a : b;
  return std::min(*a, *b);
}

// The adapter for the drives of one (host, channel) pair, sorted by target and logical unit;
// none when no drive's node opens.
std::unique_ptr<HostAdapter> MakeAdapter(const std::string& sysfsRoot,
                                         std::span<const DriveEntry> entries,
                                         const OpenNodeFunction& open,
                                         std::vector<RefusedNode>& refused) {
  std::vector<SgDrive> drives;
  std::optional<uint32_t> maxTransfer;
  for (const DriveEntry& entry : entries) {
    auto node = OpenDriveNode(entry.nodes, open, refused);
    if (!node) continue;
    drives.push_back({static_cast<uint8_t>(entry.address.target),
                      static_cast<uint8_t>(entry.address.lun), std::move(*node)});
    maxTransfer = Tighter(maxTransfer, entry.maxTransfer);
  }
  if (drives.empty()) return nullptr;
  AdapterIdentity identity;
  identity.managerId = "Linux SG_IO";
  identity.identifier = ProcName(sysfsRoot, entries.front().address.host);
  identity.maxTargets = static_cast<uint8_t>(drives.back().target + 1);
  identity.maxTransferLength = maxTransfer.value_or(kDefaultMaxTransfer);
  return std::make_unique<SgHostAdapter>(std::move(identity), std::move(drives));
}

bool SameAdapter(const DriveEntry& a, const DriveEntry& b) {
  return a.address.host == b.address.host && a.address.channel == b.address.channel;
}

// The refused nodes of the last scan. The scan runs on whichever thread uses the ASPI layer
// first; the drive list reads the result on the user-interface thread.
struct RefusedList {
  std::mutex mutex;
  std::vector<RefusedNode> nodes;
};

RefusedList& LastRefused() {
  static RefusedList list;
  return list;
}

}  // namespace

HostAdapterList FindSgHostAdapters(const std::string& sysfsRoot, const std::string& devRoot,
                                   const OpenNodeFunction& open) {
  const std::vector<DriveEntry> drives = ScanDrives(sysfsRoot, devRoot);
  HostAdapterList adapters;
  std::vector<RefusedNode> refused;
  for (auto first = drives.begin(); first != drives.end();) {
    const auto last = std::find_if(first, drives.end(),
                                   [&](const DriveEntry& d) { return !SameAdapter(d, *first); });
    if (auto adapter = MakeAdapter(sysfsRoot, {first, last}, open, refused)) {
      adapters.push_back(std::move(adapter));
    }
    first = last;
  }
  RefusedList& list = LastRefused();
  std::lock_guard lock(list.mutex);
  list.nodes = std::move(refused);
  return adapters;
}

std::vector<RefusedNode> RefusedDriveNodes() {
  RefusedList& list = LastRefused();
  std::lock_guard lock(list.mutex);
  return list.nodes;
}

}  // namespace aspi
