/*
 * Tries a drive's candidate paths in order and hands the first descriptor that proves to be a
 * device to a move-only owner, which closes it. A refusal counts only when every candidate fails:
 * it is then added to the caller's list and logged. The set of paths already logged is shared by
 * the whole process under a mutex.
 */
#include "platform/sg/sg_node.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/log.h"

namespace aspi {
namespace {

// O_NONBLOCK lets a CD-ROM node open with no disc in the drive.
constexpr int kReadWrite = O_RDWR | O_NONBLOCK | O_CLOEXEC;
constexpr int kReadOnly = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

bool IsPermissionError(int err) {
  return err == EACCES || err == EPERM;
}

std::string GroupNameOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  group entry{};
  group* found = nullptr;
  char buffer[4096];
  // A zero return with found still null means the group id has no entry; the number is then used.
  if (getgrgid_r(info.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found) {
    return found->gr_name;
  }
  return std::to_string(info.st_gid);
}

void ReportDenied(const RefusedNode& node) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard lock(mutex);
  // A rescan stays silent for a known path, though the caller's list still receives the node.
  if (!reported.insert(node.path).second) return;
  const std::string advice =
      node.group.empty() ? std::string() : "; add yourself to the group '" + node.group + "'";
  platform::Log(platform::LogLevel::warning, "velora: cannot open %s: permission denied%s",
                node.path.c_str(), advice.c_str());
}

bool IsDeviceNode(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
}

// A descriptor for `path`, or -1 with errno from the last attempt.
int OpenEitherWay(const std::string& path, const OpenNodeFunction& open) {
  const int fd = open(path, kReadWrite);
  return fd >= 0 ? fd : open(path, kReadOnly);
}

}  // namespace

int OpenNodeWithSystem(const std::string& path, int flags) {
  return ::open(path.c_str(), flags);
}

DeviceNode::DeviceNode(DeviceNode&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

DeviceNode& DeviceNode::operator=(DeviceNode&& other) noexcept {
  if (this != &other) {
    // Without the self-check, a self-move would keep a descriptor just closed here.
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DeviceNode::~DeviceNode() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<DeviceNode> OpenDriveNode(const std::vector<std::string>& candidates,
                                        const OpenNodeFunction& open,
                                        std::vector<RefusedNode>& refused) {
  const std::string* denied = nullptr;
  for (const std::string& path : candidates) {
    const int fd = OpenEitherWay(path, open);
    if (fd < 0) {
      // errno comes from the read-only attempt. The first refusal wins: sr0 with EACCES, then sg0
      // with ENOENT, reports sr0.
      if (!denied && IsPermissionError(errno)) denied = &path;
      continue;
    }
    if (IsDeviceNode(fd)) return DeviceNode(path, fd);
    ::close(fd);
  }
  if (denied) {
    refused.push_back({*denied, GroupNameOf(*denied)});
    ReportDenied(refused.back());
  }
  return std::nullopt;
}

}  // namespace aspi
