// Finding the CD/DVD drives of a machine in a fake sysfs tree, and opening their nodes.
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "platform/sg/sg_linux.h"
#include "platform/sg/sg_status.h"
#include "tests/support/temp_dir.h"

using namespace aspi;
namespace fs = std::filesystem;

namespace {

constexpr int kReadWrite = O_RDWR | O_NONBLOCK | O_CLOEXEC;
constexpr int kReadOnly = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

struct FakeDevice {
  std::string address;  // "host:channel:target:lun"
  int type = 5;
  std::string blockNode;    // "sr0", or empty
  std::string genericNode;  // "sg0", or empty
  std::optional<int> maxSectorsKb;
};

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A machine's /sys and /dev in a temporary folder. Nodes that should open are links to
// /dev/null, a character device that anyone may open.
class FakeMachine {
 public:
  FakeMachine() {
    fs::create_directories(sys() + "/class/scsi_device");
    fs::create_directories(dev());
  }

  std::string sys() const { return dir_.file("sys"); }
  std::string dev() const { return dir_.file("dev"); }
  std::string node(const std::string& name) const { return dev() + "/" + name; }

  void AddHost(int host, const std::string& procName) const {
    WriteFile(sys() + "/class/scsi_host/host" + std::to_string(host) + "/proc_name",
              procName + "\n");
  }

  void AddDevice(const FakeDevice& device) const {
    const fs::path folder = fs::path(sys()) / "class" / "scsi_device" / device.address / "device";
    WriteFile(folder / "type", std::to_string(device.type) + "\n");
    WriteFile(folder / "vendor", "VELORA  \n");
    if (!device.blockNode.empty()) {
      const fs::path queue = folder / "block" / device.blockNode / "queue";
      fs::create_directories(queue);
      if (device.maxSectorsKb)
        WriteFile(queue / "max_sectors_kb", std::to_string(*device.maxSectorsKb) + "\n");
    }
    if (!device.genericNode.empty()) {
      fs::create_directories(folder / "scsi_generic" / device.genericNode);
    }
  }

  void WorkingNode(const std::string& name) const { fs::create_symlink("/dev/null", node(name)); }
  void FileNode(const std::string& name) const { WriteFile(node(name), ""); }
  void FolderNode(const std::string& name) const { fs::create_directories(node(name)); }

 private:
  TempDir dir_;
};

// Opens nodes for real, as far as `allowed` lets the user, and remembers every attempt and
// every descriptor it handed out.
class RecordingOpener {
 public:
  using Permission = std::function<bool(const std::string& path, int flags)>;

  explicit RecordingOpener(Permission allowed = [](const std::string&, int) { return true; })
      : allowed_(std::move(allowed)) {}

  struct Attempt {
    std::string path;
    int flags;
    bool opened;
  };

  OpenNodeFunction function() {
    return [this](const std::string& path, int flags) {
      if (!allowed_(path, flags)) {
        attempts.push_back({path, flags, false});
        errno = EACCES;
        return -1;
      }
      const int fd = OpenNodeWithSystem(path, flags);
      const int err = errno;
      attempts.push_back({path, flags, fd >= 0});
      if (fd >= 0) fds.push_back(fd);
      errno = err;
      return fd;
    };
  }

  std::vector<std::string> OpenedPaths() const {
    std::vector<std::string> paths;
    for (const Attempt& a : attempts) {
      if (a.opened) paths.push_back(a.path);
    }
    return paths;
  }

  std::vector<Attempt> attempts;
  std::vector<int> fds;

 private:
  Permission allowed_;
};

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

class SgDiscoveryTest : public ::testing::Test {
 protected:
  // The machine of most tests: one disk, CD/DVD drives on five (host, channel) pairs, and drives
  // that must stay out of the list for one reason or another.
  void BuildMachine() {
    machine.AddHost(0, "ata_piix");
    machine.AddHost(1, "a_very_long_proc_name");
    machine.AddHost(10, "virtio_scsi");
    machine.AddDevice({"0:0:0:0", 0, "sda", "sg0", 512});
    machine.WorkingNode("sda");
    machine.WorkingNode("sg0");
    machine.AddDevice({"0:0:1:0", 5, "sr0", "sg1", 128});
    machine.WorkingNode("sr0");
    machine.WorkingNode("sg1");
    machine.AddDevice({"0:1:2:0", 5, "sr3", "", 1280});
    machine.WorkingNode("sr3");
    // The block node is missing from /dev: the generic node serves.
    machine.AddDevice({"1:0:0:3", 5, "sr1", "sg2", 256});
    machine.WorkingNode("sg2");
    machine.AddDevice({"2:0:0:0", 5, "", "sg3", std::nullopt});
    machine.WorkingNode("sg3");
    machine.AddDevice({"10:0:0:0", 5, "sr2", "", std::nullopt});
    machine.WorkingNode("sr2");
    // Nodes that are no devices.
    machine.AddDevice({"3:0:0:0", 5, "sr4", "", 64});
    machine.FileNode("sr4");
    machine.AddDevice({"4:0:0:0", 5, "sr5", "", 64});
    machine.FolderNode("sr5");
    // Addresses ASPI cannot reach.
    machine.AddDevice({"5:0:255:0", 5, "sr6", "", 64});
    machine.WorkingNode("sr6");
    machine.AddDevice({"5:0:0:8", 5, "sr7", "", 64});
    machine.WorkingNode("sr7");
    // Entries whose names are no kernel address.
    for (const char* name : {"junk", "0:0:6:0:0", "0:0:7", "0:0:8:x"}) {
      machine.AddDevice({name, 5, "sr8", "", 64});
    }
    machine.WorkingNode("sr8");
  }

  HostAdapterList Find() {
    return FindSgHostAdapters(machine.sys(), machine.dev(), opener.function());
  }

  FakeMachine machine;
  RecordingOpener opener;
};

TEST_F(SgDiscoveryTest, OneAdapterPerHostAndChannelInAscendingOrder) {
  BuildMachine();
  const HostAdapterList adapters = Find();
  struct Expected {
    std::string identifier;
    uint8_t maxTargets;
    uint32_t maxTransferLength;
    uint8_t target, lun;
  };
  const std::vector<Expected> expected = {
      {"ata_piix", 2, 128 * 1024, 1, 0},          // 0:0, the disk at target 0 not counted
      {"ata_piix", 3, 1280 * 1024, 2, 0},         // 0:1
      {"a_very_long_proc", 1, 256 * 1024, 0, 3},  // 1:0, name cut to 16 characters
      {"", 1, 64 * 1024, 0, 0},                   // 2:0, no proc_name, no queue
      {"virtio_scsi", 1, 64 * 1024, 0, 0},        // 10:0, after 2:0
  };
  ASSERT_EQ(adapters.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "adapter " << i);
    const AdapterIdentity identity = adapters[i]->Identity();
    EXPECT_EQ(identity.scsiId, 7);
    EXPECT_EQ(identity.managerId, "Linux SG_IO");
    EXPECT_EQ(identity.identifier, expected[i].identifier);
    EXPECT_EQ(identity.maxTargets, expected[i].maxTargets);
    EXPECT_EQ(identity.maxTransferLength, expected[i].maxTransferLength);
    EXPECT_EQ(adapters[i]->DeviceType(expected[i].target, expected[i].lun), 5);
  }
}

TEST_F(SgDiscoveryTest, OnlyTheListedDrivesHaveADeviceType) {
  BuildMachine();
  const HostAdapterList adapters = Find();
  ASSERT_EQ(adapters.size(), 5u);
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    int listed = 0;
    for (int target = 0; target < 256; ++target) {
      for (int lun = 0; lun < 8; ++lun) {
        const int type =
            adapters[i]->DeviceType(static_cast<uint8_t>(target), static_cast<uint8_t>(lun));
        EXPECT_TRUE(type == 5 || type == kNoDevice) << type;
        listed += type == 5;
      }
    }
    EXPECT_EQ(listed, 1) << "adapter " << i;
  }
  // The disk shares adapter 0 with a drive and stays invisible.
  EXPECT_EQ(adapters[0]->DeviceType(0, 0), kNoDevice);
  EXPECT_EQ(adapters[2]->DeviceType(0, 0), kNoDevice);
}

TEST_F(SgDiscoveryTest, OpensTheBlockNodeForWritingFirstAndNeverTouchesTheDisk) {
  BuildMachine();
  const HostAdapterList adapters = Find();
  EXPECT_EQ(opener.OpenedPaths(),
            (std::vector<std::string>{machine.node("sr0"), machine.node("sr3"), machine.node("sg2"),
                                      machine.node("sg3"), machine.node("sr4"), machine.node("sr5"),
                                      machine.node("sr2")}));
  for (const auto& attempt : opener.attempts) {
    EXPECT_NE(attempt.path, machine.node("sda"));
    EXPECT_NE(attempt.path, machine.node("sg0"));
    EXPECT_NE(attempt.path, machine.node("sr6"));
    EXPECT_NE(attempt.path, machine.node("sr7"));
    EXPECT_TRUE(attempt.flags == kReadWrite || attempt.flags == kReadOnly) << attempt.flags;
  }
  ASSERT_FALSE(opener.attempts.empty());
  EXPECT_EQ(opener.attempts[0].flags, kReadWrite);
}

// Every descriptor the process holds for `path`.
std::vector<int> DescriptorsOf(const std::string& path) {
  std::vector<int> fds;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == path) {
      fds.push_back(std::stoi(entry.path().filename().string()));
    }
  }
  return fds;
}

// A regular file and a folder open (the folder read-only) but are no device: they are closed
// at once. The nodes in use stay open until their adapter goes.
TEST_F(SgDiscoveryTest, KeepsTheNodesOpenForTheAdaptersLifetime) {
  BuildMachine();
  HostAdapterList adapters = Find();
  ASSERT_EQ(opener.fds.size(), 7u);
  for (const std::size_t kept : {0, 1, 2, 3, 6}) {
    EXPECT_TRUE(IsOpen(opener.fds[kept])) << kept;
    EXPECT_EQ(fs::read_symlink("/proc/self/fd/" + std::to_string(opener.fds[kept])), "/dev/null");
  }
  EXPECT_TRUE(DescriptorsOf(machine.node("sr4")).empty());
  EXPECT_TRUE(DescriptorsOf(machine.node("sr5")).empty());
  adapters.clear();
  for (const int fd : opener.fds)
    EXPECT_FALSE(IsOpen(fd)) << fd;
}

TEST_F(SgDiscoveryTest, NoSysfsNoAdapters) {
  EXPECT_TRUE(FindSgHostAdapters(machine.dev() + "/missing", machine.dev()).empty());
  EXPECT_TRUE(Find().empty());
}

TEST_F(SgDiscoveryTest, ExecuteReachesTheOpenedNode) {
  machine.AddDevice({"0:0:0:0", 5, "sr0", "", std::nullopt});
  machine.WorkingNode("sr0");
  const HostAdapterList adapters = Find();
  ASSERT_EQ(adapters.size(), 1u);
  uint8_t data[36] = {};
  ScsiCommand inquiry;
  inquiry.cdb[0] = 0x12;
  inquiry.cdb[4] = sizeof data;
  inquiry.cdbLength = 6;
  inquiry.dataIn = true;
  inquiry.data = data;
  inquiry.dataLength = sizeof data;
  // The node is /dev/null, which knows no SG_IO.
  adapters[0]->Execute(inquiry);
  EXPECT_EQ(inquiry.srbStatus, SS_ERR);
  EXPECT_EQ(inquiry.haStat, HASTAT_SG_UNLISTED);
  // An address without a drive reaches no node at all.
  ScsiCommand elsewhere = inquiry;
  elsewhere.lun = 1;
  adapters[0]->Execute(elsewhere);
  EXPECT_EQ(elsewhere.srbStatus, SS_NO_DEVICE);
}

bool Nothing(const std::string&, int) {
  return false;
}

class SgPermissionTest : public SgDiscoveryTest {
 protected:
  // Drive 0:0:0:0 with the nodes sr0, owned by the group 'cdrom' as on Debian, and sg0.
  void AddCdromGroupDrive() {
    machine.AddDevice({"0:0:0:0", 5, "sr0", "sg0", std::nullopt});
    machine.FileNode("sr0");
    machine.FileNode("sg0");
    const group* cdrom = getgrnam("cdrom");
    ASSERT_NE(cdrom, nullptr);
    ASSERT_EQ(::chown(machine.node("sr0").c_str(), 0, cdrom->gr_gid), 0);
  }

  std::string Denied(const std::string& name) const {
    return "velora: cannot open " + machine.node(name) +
           ": permission denied; add yourself to the group 'cdrom'\n";
  }
};

TEST_F(SgPermissionTest, NamesTheGroupOncePerNodeAndLeavesTheDriveOut) {
  AddCdromGroupDrive();
  if (HasFatalFailure()) return;
  RecordingOpener refusing(Nothing);
  ::testing::internal::CaptureStderr();
  const HostAdapterList first =
      FindSgHostAdapters(machine.sys(), machine.dev(), refusing.function());
  const HostAdapterList second =
      FindSgHostAdapters(machine.sys(), machine.dev(), refusing.function());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), Denied("sr0"));
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
}

// The machine's scan as the player runs it at start: the SG_IO discovery with `allowed`, then
// the drive list. The messages shown to the user.
class SgNoDriveMessageTest : public SgPermissionTest {
 protected:
  void TearDown() override { ReleaseDrives(); }

  std::vector<std::string> StartWith(RecordingOpener::Permission allowed) {
    RecordingOpener partly(std::move(allowed));
    ::testing::internal::CaptureStderr();
    InstallHostAdapters(FindSgHostAdapters(machine.sys(), machine.dev(), partly.function()));
    std::vector<std::string> messages;
    SetMessageHandler([&](const std::string& text) { messages.push_back(text); });
    FindCdRomDrives();
    ::testing::internal::GetCapturedStderr();
    SetMessageHandler(nullptr);
    return messages;
  }
};

TEST_F(SgNoDriveMessageTest, NamesEachRefusedNodeAndItsGroupWhenNoDriveIsLeft) {
  AddCdromGroupDrive();
  if (HasFatalFailure()) return;
  // A node that cannot even be examined: its group is unknown.
  machine.AddDevice({"1:0:0:0", 5, "sr1", "", std::nullopt});

  const std::string refused =
      "Velora can not start without a CDROM!\n\n"
      "Velora is not allowed to open the drive " +
      machine.node("sr0") +
      ", which belongs to the group 'cdrom': join that group (sudo usermod -aG cdrom $USER), then "
      "log out and log in again.\n"
      "Velora is not allowed to open the drive " +
      machine.node("sr1") + ".";
  EXPECT_EQ(StartWith(Nothing), std::vector<std::string>{refused});

  // Each scan replaces the refusals of the one before: the same nodes, opened now, are no
  // devices and no refusal.
  EXPECT_EQ(StartWith([](const std::string&, int) { return true; }),
            std::vector<std::string>{"Velora can not start without a CDROM!"});

  // A refusal beside a drive that opens leaves the player a drive and no message.
  machine.AddDevice({"2:0:0:0", 5, "sr2", "", std::nullopt});
  machine.WorkingNode("sr2");
  EXPECT_EQ(StartWith([&](const std::string& path, int) { return path == machine.node("sr2"); }),
            std::vector<std::string>{});
  EXPECT_EQ(DriveCount, 1);
}

TEST_F(SgPermissionTest, AnOpenableNodeIsUsedWithoutComplaint) {
  struct Case {
    const char* what;
    RecordingOpener::Permission allowed;
    std::string used;
  };
  const Case cases[] = {
      {"read-only block node", [](const std::string&, int flags) { return flags == kReadOnly; },
       "sr1"},
      {"generic node only",
       [](const std::string& path, int) { return path.find("/sg") != std::string::npos; }, "sg1"},
  };
  machine.AddDevice({"0:0:0:0", 5, "sr1", "sg1", std::nullopt});
  machine.WorkingNode("sr1");
  machine.WorkingNode("sg1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingOpener partly(c.allowed);
    ::testing::internal::CaptureStderr();
    const HostAdapterList adapters =
        FindSgHostAdapters(machine.sys(), machine.dev(), partly.function());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(partly.OpenedPaths(), std::vector<std::string>{machine.node(c.used)});
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0]->DeviceType(0, 0), 5);
  }
}

}  // namespace
