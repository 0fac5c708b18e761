// The wait for a drive's command: the usual one, or the one VELORA_SCSI_TIMEOUT_MS names.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/aspi/command_timeout.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs aspi::CommandTimeoutMs with a usual wait of 10000 while a ScopedEnv holds the row's value
// for VELORA_SCSI_TIMEOUT_MS. The rows mark the edges: 50 and 600000 are taken as they are, while
// 0, 600001, a negative number, trailing letters and an empty value fall back to 10000.
struct TimeoutCase {
  const char* name;
  std::optional<std::string> setting;
  uint32_t expected;  // for a usual wait of 10000 ms
};

class CommandTimeout : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(CommandTimeout, IsTheSettingWhenItIsAWaitElseTheUsualOne) {
  // Needs a name, since an unnamed object would be gone before the next line runs.
  const ScopedEnv setting("VELORA_SCSI_TIMEOUT_MS", GetParam().setting);
  EXPECT_EQ(aspi::CommandTimeoutMs(10000), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTimeout,
    ::testing::Values(TimeoutCase{"Unset", std::nullopt, 10000}, TimeoutCase{"Short", "50", 50},
                      TimeoutCase{"Longest", "600000", 600000}, TimeoutCase{"Zero", "0", 10000},
                      TimeoutCase{"TooLong", "600001", 10000}, TimeoutCase{"Negative", "-5", 10000},
                      TimeoutCase{"NotANumber", "5s", 10000}, TimeoutCase{"Empty", "", 10000}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
