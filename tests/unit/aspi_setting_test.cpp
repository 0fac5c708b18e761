// The start-up repair of the ASPI service setting that hides ATAPI drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cdrom/aspi_setting.h"
#include "platform/message_box.h"
#include "platform/registry/registry.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kKey = "SYSTEM\\CurrentControlSet\\Services\\Aspi32\\Parameters";
constexpr const char* kReboot = "Modfiy some ASPI setting, Windows need reboot!";

class AspiSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override { SetMessageHandler(nullptr); }

  // The registry object is gone when Store returns, before the repair opens the key itself. A
  // failed ASSERT leaves just this helper, not the calling test.
  void Store(const std::string& value) {
    platform::TRegistry registry(platform::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    ASSERT_TRUE(registry.WriteString("ExcludeMiniports", value));
  }

  // An absent key gives nullopt, which differs from the empty string left by a repair. Opening
  // with false keeps the look itself from creating the key.
  std::optional<std::string> Stored() {
    platform::TRegistry registry(platform::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kKey, false)) return std::nullopt;
    return registry.ReadString("ExcludeMiniports");
  }

  TempConfigHome home;
  std::vector<std::string> messages;
};

TEST_F(AspiSettingTest, AtapiIsClearedOnceWithTheRebootMessage) {
  Store("ATAPI");
  RepairAspiSetting();
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(messages, std::vector<std::string>{kReboot});
  // The value is now empty and no longer matches, so a second start shows no further message.
  RepairAspiSetting();
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(AspiSettingTest, OtherValuesAreLeftAlone) {
  // The match is exact: lower case or one trailing blank is enough to leave the value as it is,
  // and an empty value brings no message either.
  for (const char* value : {"atapi", "ATAPI ", "1111", ""}) {
    Store(value);
    RepairAspiSetting();
    EXPECT_EQ(Stored(), value);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(AspiSettingTest, AbsentValueCreatesNothing) {
  RepairAspiSetting();
  platform::TRegistry registry(platform::HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.KeyExists(kKey));
  EXPECT_TRUE(messages.empty());
}

TEST_F(AspiSettingTest, RefusedWriteEndsSilently) {
  Store("ATAPI");
  {
    // As on a full disk, every save fails, even for root.
    const ScopedFileSizeLimit full(0);
    RepairAspiSetting();
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Stored(), "ATAPI");
}

}  // namespace
