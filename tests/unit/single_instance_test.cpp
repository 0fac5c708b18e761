// The one-copy lock: a second holder is told another copy runs, the lock is free again once
// the first holder ends, an unusable runtime folder gives way to the fallback folder, and an
// unsafe fallback folder is never used.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using platform::TInstanceLock;
using platform::TSingleInstance;

std::string FallbackFolderIn(const TempDir& tmp) {
  return tmp.path() + "/velora-" + std::to_string(geteuid());
}

TEST(SingleInstanceTest, SecondCopyIsToldTheFirstRunsUntilItEnds) {
  TempDir runtime;
  TempDir tmp;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  ScopedEnv tmpdir("TMPDIR", tmp.path());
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

// Copies with runtime folders of their own (parallel tests) share the fallback folder's lock
// and run side by side.
TEST(SingleInstanceTest, CopiesWithRuntimeFoldersOfTheirOwnRunApart) {
  TempDir tmp;
  TempDir runtimeA;
  TempDir runtimeB;
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  ScopedEnv a("XDG_RUNTIME_DIR", runtimeA.path());
  TSingleInstance first("Velora");
  ASSERT_EQ(first.State(), TInstanceLock::kAcquired);
  ScopedEnv b("XDG_RUNTIME_DIR", runtimeB.path());
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kAcquired);
}

// A copy whose runtime folder is gone meets a copy that has one, whichever starts first; and
// once Qt has made the missing folder afresh, a later copy still meets the first.
TEST(SingleInstanceTest, ACopyWithoutRuntimeFolderMeetsEveryOther) {
  TempDir tmp;
  TempDir scratch;
  const std::string gone = scratch.path() + "/gone";
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path());
    TSingleInstance withRuntime("Velora");
    ASSERT_EQ(withRuntime.State(), TInstanceLock::kAcquired);
    ScopedEnv missing("XDG_RUNTIME_DIR", gone);
    EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kHeldElsewhere);
  }
  ScopedEnv missing("XDG_RUNTIME_DIR", gone);
  TSingleInstance withoutRuntime("Velora");
  ASSERT_EQ(withoutRuntime.State(), TInstanceLock::kAcquired);
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kHeldElsewhere);
}

TEST(SingleInstanceTest, WithoutRuntimeFolderUsesAPrivateFolderInTmp) {
  TempDir tmp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  TSingleInstance first("Velora");
  ASSERT_EQ(first.State(), TInstanceLock::kAcquired);
  const std::string folder = FallbackFolderIn(tmp);
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/Velora"));
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kHeldElsewhere);
}

// A runtime folder that is gone, is no folder, is open to others or is a link (it could lead
// anywhere) is not used: the lock goes into the fallback folder, where a second copy finds it.
struct UnusableRuntime {
  const char* name;
  void (*make)(const std::string& path, const std::string& privateFolder);
};

class SingleInstanceUnusableRuntime : public testing::TestWithParam<UnusableRuntime> {};

TEST_P(SingleInstanceUnusableRuntime, LockGoesIntoTheFallbackFolder) {
  TempDir tmp;
  TempDir scratch;
  const std::string runtime = scratch.path() + "/run";
  GetParam().make(runtime, scratch.path());
  ScopedEnv env("XDG_RUNTIME_DIR", runtime);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  TSingleInstance first("Velora");
  ASSERT_EQ(first.State(), TInstanceLock::kAcquired);
  EXPECT_TRUE(std::filesystem::exists(FallbackFolderIn(tmp) + "/Velora"));
  EXPECT_EQ(TSingleInstance("Velora").State(), TInstanceLock::kHeldElsewhere);
  EXPECT_FALSE(std::filesystem::exists(runtime + "/Velora"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/Velora"));
}

const UnusableRuntime kUnusableRuntimes[] = {
    {"Missing", [](const std::string&, const std::string&) {}},
    {"AFile",
     [](const std::string& path, const std::string&) { ASSERT_TRUE(std::ofstream(path).good()); }},
    {"OpenToOthers",
     [](const std::string& path, const std::string&) {
       ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
       ASSERT_EQ(chmod(path.c_str(), 0755), 0);
     }},
    {"ALink",
     [](const std::string& path, const std::string& privateFolder) {
       ASSERT_EQ(symlink(privateFolder.c_str(), path.c_str()), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Runtime, SingleInstanceUnusableRuntime,
                         testing::ValuesIn(kUnusableRuntimes),
                         [](const auto& param) { return std::string(param.param.name); });

// Someone made the fallback folder readable to others, or a link to elsewhere: a lock there
// could be taken by another user to keep the player from starting, so there is no rule.
TEST(SingleInstanceTest, FallbackFolderThatIsNotPrivateIsNotUsed) {
  TempDir tmp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  const std::string folder = FallbackFolderIn(tmp);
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
