// Opening a drive's device node for SG_IO. The node stays open for the adapter's lifetime.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/aspi/host_adapter.h"

namespace aspi {

// A drive's device node that a scan of the machine's drives could not open for lack of
// permission, and the group that owns the node: its name, or its number when it has none;
// empty when the node could not be examined.
struct RefusedNode {
  std::string path;
  std::string group;
  bool operator==(const RefusedNode&) const = default;
};

// How a node is opened: a descriptor, or -1 with errno set, as open(2) does. Tests replace
// it to play a refusal.
using OpenNodeFunction = std::function<int(const std::string& path, int flags)>;

int OpenNodeWithSystem(const std::string& path, int flags);

// An open device node; closes its descriptor when destroyed.
class DeviceNode {
 public:
  DeviceNode(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  DeviceNode(DeviceNode&& other) noexcept;
  DeviceNode& operator=(DeviceNode&& other) noexcept;
  ~DeviceNode();

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// Opens the first of `candidates` (in order of preference) that opens as a character or block
// device: for reading and writing where allowed (the kernel passes some commands, such as
// PREVENT ALLOW MEDIUM REMOVAL, only on a writable node), else for reading. When none opens and
// one was refused for lack of permission, appends that node to `refused` and tells the user on
// standard error which group to join, once per node per process.
std::optional<DeviceNode> OpenDriveNode(const std::vector<std::string>& candidates,
                                        const OpenNodeFunction& open,
                                        std::vector<RefusedNode>& refused);

}  // namespace aspi
