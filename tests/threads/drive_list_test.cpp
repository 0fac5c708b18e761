// Finding the CD-ROM drives at start-up and choosing the active one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "tests/support/fake_adapter.h"

using namespace aspi;

namespace {

// Answers INQUIRY with texts naming the target and LUN ("T1L0"), other commands GOOD.
void InquiryNamesAddress(ScsiCommand& command) {
  // 0x12 is the INQUIRY opcode; for any other command the responder leaves the command untouched.
  if (command.cdb[0] != 0x12) return;
  // Filling with spaces pads the short texts copied in below: vendor has 8 bytes from offset 8,
  // product 16 from offset 16 and revision 4 from offset 32.
  std::vector<uint8_t> reply(96, ' ');
  reply[0] = 5;
  const std::string vendor =
      "T" + std::to_string(command.target) + "L" + std::to_string(command.lun);
  std::memcpy(&reply[8], vendor.data(), vendor.size());
  std::memcpy(&reply[16], "DRIVE", 5);
  std::memcpy(&reply[32], "1.00", 4);
  AnswerData(command, reply);
}

// A test queues adapters with AddAdapter, describes their devices through the returned pointer and
// then calls Find, which installs and scans them. Handler texts collect in messages, so a test can
// also check that nothing was said.
class DriveListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override {
    // The handler captures this, so it must be gone before the fixture is; ReleaseDrives then
    // empties the global adapter list for the next test.
    SetMessageHandler(nullptr);
    ReleaseDrives();
  }

  FakeHostAdapter* AddAdapter(uint8_t maxTargets = 8) {
    AdapterIdentity identity;
    identity.maxTargets = maxTargets;
    auto adapter = std::make_unique<FakeHostAdapter>(identity);
    adapter->SetResponder(InquiryNamesAddress);
    // The raw pointer is kept before the move empties adapter; ownership goes to pending and, in
    // Find, on to the installed list.
    adapters.push_back(adapter.get());
    pending.push_back(std::move(adapter));
    return adapters.back();
  }

  void Find() {
    InstallHostAdapters(std::move(pending));
    FindCdRomDrives();
  }

  std::vector<FakeHostAdapter*> adapters;
  HostAdapterList pending;
  std::vector<std::string> messages;
};

// The tray flags of an earlier scan say nothing about the drives found now; at the end the
// drive object and the adapters' workers go.
TEST_F(DriveListTest, FindingClearsTheTrayFlagsAndReleasingEndsTheAdapters) {
  AddAdapter();
  TrayOpen = true;
  TrayBusy = true;
  Find();
  EXPECT_FALSE(TrayOpen);
  EXPECT_FALSE(TrayBusy);
  ASSERT_NE(CdRom, nullptr);
  // The low byte of the support info is the number of host adapters: one after the scan, none once
  // the drives are released.
  ASSERT_EQ(GetASPI32SupportInfo() & 0xFF, 1u);
  ReleaseDrives();
  EXPECT_EQ(CdRom, nullptr);
  EXPECT_EQ(GetASPI32SupportInfo() & 0xFF, 0u);
}

TEST_F(DriveListTest, ListsCdRomsInScanOrderAndNothingElse) {
  FakeHostAdapter* first = AddAdapter();
  first->AddDevice(0, 0, 0);  // a disk
  first->AddDevice(1, 0, 5);
  first->AddDevice(4, 3, 5);
  FakeHostAdapter* second = AddAdapter();
  second->AddDevice(0, 0, 5);
  second->AddDevice(2, 0, 6);  // a scanner
  Find();
  ASSERT_EQ(DriveCount, 3);
  // 34 characters are 8 of vendor, a space, 16 of product, a space, "rev." and 4 of revision.
  EXPECT_EQ(DriveNames[0], "T1L0     DRIVE            rev.1.00");
  EXPECT_EQ(DriveNames[0].size(), 34u);
  EXPECT_EQ(DriveNames[1], "T4L3     DRIVE            rev.1.00");
  EXPECT_EQ(DriveNames[2], "T0L0     DRIVE            rev.1.00");
  // The order is by adapter, then target, then LUN, so the second adapter's target 0 comes after
  // the first adapter's target 4.
  const TDriveAddress expected[] = {{0, 1, 0}, {0, 4, 3}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(DriveAddresses[i].HaId, expected[i].HaId);
    EXPECT_EQ(DriveAddresses[i].Target, expected[i].Target);
    EXPECT_EQ(DriveAddresses[i].Lun, expected[i].Lun);
  }
  EXPECT_EQ(DriveNames[3], "");
  EXPECT_TRUE(DriveAnswered[0] && DriveAnswered[1] && DriveAnswered[2]);
  EXPECT_FALSE(DriveAnswered[3]);
  EXPECT_TRUE(messages.empty());
  // The scan ends with the initial, unusable address selected.
  EXPECT_EQ(CdRom->FDeviceType, 10);
  EXPECT_EQ(CdRom->FHaId, 0x81);
  EXPECT_FALSE(CdRom->TestUnitReady());
  EXPECT_EQ(CdRom->FLastError, Err_InvalidDevice);
  EXPECT_EQ(ProgramFolder.back(), '/');
}

TEST_F(DriveListTest, NoDriveTellsTheUser) {
  AddAdapter()->AddDevice(0, 0, 0);
  Find();
  EXPECT_EQ(DriveCount, 0);
  EXPECT_EQ(messages, std::vector<std::string>{"Velora can not start without a CDROM!"});
  // With an empty list a selection fails and leaves the unusable type 10 from the scan in place;
  // the drive object itself still exists.
  EXPECT_FALSE(SelectActiveDrive(0));
  EXPECT_EQ(CdRom->FDeviceType, 10);
}

TEST_F(DriveListTest, NoHostAdapterTellsTheUser) {
  Find();
  EXPECT_EQ(DriveCount, 0);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DriveListTest, AdapterReportingNoTargetsIsScannedForEight) {
  FakeHostAdapter* adapter = AddAdapter(0);
  // A target count of 0 is taken as 8, so targets 0 to 7 are scanned: target 7 is found even at
  // LUN 7, while target 8 is not.
  adapter->AddDevice(7, 7, 5);
  adapter->AddDevice(8, 0, 5);
  Find();
  ASSERT_EQ(DriveCount, 1);
  EXPECT_EQ(DriveAddresses[0].Target, 7);
  EXPECT_EQ(DriveAddresses[0].Lun, 7);
}

// Targets 0 to 29 all hold drives. Slots 0 to 26 take the first 27, and targets 27, 28 and 29 are
// counted in the note on stderr but not stored.
TEST_F(DriveListTest, MoreDrivesThanSlotsKeepsTheFirst27) {
  FakeHostAdapter* adapter = AddAdapter(30);
  for (uint8_t t = 0; t < 30; ++t)
    adapter->AddDevice(t, 0, 5);
  testing::internal::CaptureStderr();
  Find();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "velora: 30 CD-ROM drives found (each disc image counts as one); only the first 27 "
            "are listed, 3 left out\n");
  EXPECT_EQ(DriveCount, kMaxDrives);
  EXPECT_EQ(DriveAddresses[26].Target, 26);
}

// The names follow the texts left behind; DriveAnswered tells which drives they belong to.
TEST_F(DriveListTest, FailedInquiryKeepsThePreviousTexts) {
  FakeHostAdapter* adapter = AddAdapter();
  adapter->AddDevice(0, 0, 5);
  adapter->AddDevice(1, 0, 5);
  adapter->AddDevice(2, 0, 5);
  adapter->SetResponder([](ScsiCommand& command) {
    if (command.target == 1) {
      InquiryNamesAddress(command);
    } else {
      AnswerCheckCondition(command, 4, 0, 0);
    }
  });
  Find();
  ASSERT_EQ(DriveCount, 3);
  // Drive 0 fails before any text was received, so only the separators and "rev." remain; drive 2
  // fails after drive 1 answered and so repeats drive 1's name.
  EXPECT_EQ(DriveNames[0], "  rev.");
  EXPECT_EQ(DriveNames[1], "T1L0     DRIVE            rev.1.00");
  EXPECT_EQ(DriveNames[2], DriveNames[1]);
  EXPECT_FALSE(DriveAnswered[0]);
  EXPECT_TRUE(DriveAnswered[1]);
  EXPECT_FALSE(DriveAnswered[2]);
}

TEST_F(DriveListTest, ActiveDriveOutsideTheListSelectsTheFirst) {
  FakeHostAdapter* adapter = AddAdapter();
  adapter->AddDevice(0, 0, 0);  // a disk at the address empty slots hold
  adapter->AddDevice(2, 0, 5);
  adapter->AddDevice(3, 0, 5);
  Find();
  ASSERT_EQ(DriveCount, 2);
  // Index 1 is the second drive, target 3. Index 2 is the first empty slot, whose address would
  // reach the disk at target 0, so it must fall back to target 2, as must 27, -1 and 1000000.
  for (int32_t active : {1, 2, 27, -1, 1000000}) {
    ASSERT_TRUE(SelectActiveDrive(active));
    EXPECT_EQ(CdRom->FTarget, active == 1 ? 3 : 2) << active;
    EXPECT_EQ(CdRom->FDeviceType, 5);
  }
}

}  // namespace
