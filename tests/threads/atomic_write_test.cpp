// Small files replaced whole: writers of one path at the same time (threads here, programs
// sharing a cache or a settings folder in use) each keep a temporary file of their own, so
// that every write succeeds whole and none removes another writer's file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(AtomicWriteTest, WritersOfOnePathAtOnceAllSucceedWhole) {
  TempDir dir;
  const std::string path = dir.file("shared.json");
  constexpr int kWriters = 4;
  constexpr int kWrites = 200;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      const std::string contents(1000 + w, static_cast<char>('a' + w));
      for (int i = 0; i < kWrites; ++i) {
        if (!platform::WriteFileAtomically(path, contents)) ++failures;
      }
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  EXPECT_EQ(failures.load(), 0);
  // Whole: one writer's text, of its length.
  const std::string last = ReadFileText(path);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last, std::string(last.size(), last[0]));
  EXPECT_EQ(last.size(), 1000u + static_cast<unsigned>(last[0] - 'a'));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"shared.json"});
}

// A file at the name a writer of the same path might use (here a folder, which could not be
// replaced) is another writer's: it is left alone and the write succeeds beside it.
TEST(AtomicWriteTest, AnotherWritersTemporaryFileIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.file("user.reg");
  std::filesystem::create_directories(path + ".tmp/inside");
  ASSERT_TRUE(WriteFileText(path + ".tmp/inside/file", "theirs"));
  ASSERT_TRUE(platform::WriteFileAtomically(path, "ours"));
  EXPECT_EQ(ReadFileText(path), "ours");
  EXPECT_EQ(ReadFileText(path + ".tmp/inside/file"), "theirs");
}

}  // namespace
