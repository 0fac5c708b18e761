#include "tests/support/fake_drive_fixture.h"

void FakeDriveTest::SetUp() {
  InstallCdRoms({{0, 0}});
}

void FakeDriveTest::TearDown() {
  // What the drive sends as it goes finds no responder: a test's responder may hold references
  // to the test's own variables, gone by now.
  fake->SetResponder({});
  drive.reset();
  aspi::InstallHostAdapters({});
}

void FakeDriveTest::InstallCdRoms(std::initializer_list<std::pair<uint8_t, uint8_t>> addresses) {
  drive.reset();
  auto adapter = std::make_unique<FakeHostAdapter>();
  for (const auto& [target, lun] : addresses)
    adapter->AddDevice(target, lun, 5);
  // A borrowed pointer, taken before the move below leaves adapter empty.
  fake = adapter.get();
  aspi::HostAdapterList adapters;
  adapters.push_back(std::move(adapter));
  aspi::InstallHostAdapters(std::move(adapters));
  drive = std::make_unique<TCdRom>();
  // At least one pair is required, since begin() of an empty list cannot be dereferenced.
  const auto& first = *addresses.begin();
  drive->SelectDevice({0, first.first, first.second});
}

std::vector<std::vector<uint8_t>> FakeDriveTest::Cdbs() const {
  std::vector<std::vector<uint8_t>> cdbs;
  for (const auto& command : fake->Commands())
    cdbs.push_back(command.cdb);
  return cdbs;
}
