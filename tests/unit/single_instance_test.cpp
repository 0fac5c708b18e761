// The one-copy lock: a second holder is told another copy runs, the lock is free again once
// the first holder ends, and an unsafe fallback folder is never used.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using platform::TInstanceLock;
using platform::TSingleInstance;

TEST(SingleInstanceTest, SecondCopyIsToldTheFirstRunsUntilItEnds) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  {
    TSingleInstance first("Velora");
    ASSERT_EQ(first.State(), TInstanceLock::kAcquired);
    TSingleInstance second("Velora");
    EXPECT_EQ(second.State(), TInstanceLock::kHeldElsewhere);
    TSingleInstance other("SomethingElse");
    EXPECT_EQ(other.State(), TInstanceLock::kAcquired);
  }
  TSingleInstance after("Velora");
  EXPECT_EQ(after.State(), TInstanceLock::kAcquired);
}

TEST(SingleInstanceTest, WithoutRuntimeFolderUsesAPrivateFolderInTmp) {
  TempDir tmp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  TSingleInstance first("Velora");
  ASSERT_EQ(first.State(), TInstanceLock::kAcquired);
  const std::string folder = tmp.path() + "/velora-" + std::to_string(geteuid());
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/Velora"));
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kHeldElsewhere);
}

// Someone made the fallback folder readable to others, or a link to elsewhere: a lock there
// could be taken by another user to keep the player from starting, so there is no rule.
TEST(SingleInstanceTest, FallbackFolderThatIsNotPrivateIsNotUsed) {
  TempDir tmp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  const std::string folder = tmp.path() + "/velora-" + std::to_string(geteuid());
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kUnavailable);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Velora"));

  ASSERT_EQ(rmdir(folder.c_str()), 0);
  TempDir elsewhere;
  ASSERT_EQ(symlink(elsewhere.path().c_str(), folder.c_str()), 0);
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kUnavailable);
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() + "/Velora"));
}

}  // namespace
