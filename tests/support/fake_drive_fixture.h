// A test fixture with one fake host adapter installed and a drive object selected on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "cdrom/cd_rom.h"
#include "tests/support/fake_adapter.h"

class FakeDriveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Installs adapters with CD-ROM devices at the given (target, lun) pairs on adapter 0.
  void InstallCdRoms(std::initializer_list<std::pair<uint8_t, uint8_t>> addresses);
  // The CDBs recorded so far, each as its bytes.
  std::vector<std::vector<uint8_t>> Cdbs() const;

  FakeHostAdapter* fake = nullptr;
  std::unique_ptr<TCdRom> drive;
};
