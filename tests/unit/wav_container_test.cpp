// The WAV container's promises: the header counts the sound on disk after every block and
// after every end of the file, the file holds at most 2 GiB less a byte of sound, and the
// container closes its file whichever way it ends.
#include "audio/wav_container.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_bytes.h"

namespace {

constexpr int32_t kBlock = 37632;
constexpr std::size_t kHeader = 44;

class WavContainerTest : public testing::Test {
 protected:
  std::unique_ptr<TWavContainer> Open(int64_t provisional) {
    platform::TFileHandle file(platform::CreateLockedFile(path_));
    EXPECT_TRUE(file.IsOpen());
    return std::make_unique<TWavContainer>(std::move(file), provisional);
  }

  // Appends a block and adds it to what the file should hold after the header.
  void Append(TWavContainer& wav, int32_t length) {
    const std::string block = Samples(length, static_cast<int>(data_.size() % 97));
    const TRecordContainer::TAppended appended =
        wav.Append(block.data(), length, static_cast<int32_t>(data_.size()));
    EXPECT_EQ(appended.Bytes, length);
    EXPECT_EQ(appended.Error, 0);
    data_ += block;
  }

  // Whether the container still holds the file: its lock keeps every other one out.
  bool FileHeld() const {
    const int fd = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
  }

  std::string File() const { return ReadFileText(path_); }
  std::string Head() const {
    std::string head(kHeader, '\0');
    std::ifstream(path_, std::ios::binary).read(head.data(), kHeader);
    return head;
  }
  uint32_t Size() const { return static_cast<uint32_t>(data_.size()); }

  TempDir dir_;
  const std::string path_ = dir_.file("take.wav");
  std::string data_;
};

TEST_F(WavContainerTest, HeaderCountsTheSoundOnDiskAfterEveryBlock) {
  auto wav = Open(5292000);
  EXPECT_EQ(File(), ExpectedWavHeader(5292000)) << "the provisional size until the first block";
  for (const int32_t length : {kBlock, 28224, 47040, 1, kBlock}) {
    SCOPED_TRACE(length);
    Append(*wav, length);
    EXPECT_TRUE(File() == ExpectedWavHeader(Size()) + data_);
  }
}

// Finished, dropped unfinished, or cut short by a full disk: the header counts what is on
// disk, and the file is let go.
TEST_F(WavContainerTest, EveryEndLeavesATrueHeaderAndTheFileClosed) {
  enum class End { kFinished, kDropped, kCutShortThenFinished, kCutShortThenDropped };
  for (const End end :
       {End::kFinished, End::kDropped, End::kCutShortThenFinished, End::kCutShortThenDropped}) {
    SCOPED_TRACE(static_cast<int>(end));
    data_.clear();
    auto wav = Open(176400);
    Append(*wav, kBlock);
    Append(*wav, 28224);
    const bool cut = end == End::kCutShortThenFinished || end == End::kCutShortThenDropped;
    if (cut) {
      const ScopedFileSizeLimit limit(kHeader + Size() + 1000);
      const std::string block = Samples(kBlock, 5);
      const TRecordContainer::TAppended appended = wav->Append(block.data(), kBlock, Size());
      EXPECT_EQ(appended.Bytes, 1000);
      EXPECT_EQ(appended.Error, EFBIG);
      data_ += block.substr(0, 1000);
      EXPECT_TRUE(File() == ExpectedWavHeader(Size()) + data_) << "true right after the cut";
    }
    EXPECT_TRUE(FileHeld());
    if (end == End::kFinished || end == End::kCutShortThenFinished) {
      EXPECT_TRUE(wav->Finish(static_cast<int32_t>(Size())));
    }
    wav.reset();
    EXPECT_FALSE(FileHeld());
    EXPECT_TRUE(File() == ExpectedWavHeader(Size()) + data_);
  }
}

TEST_F(WavContainerTest, FinishThatCannotWriteTheHeaderFailsAndLetsTheFileGo) {
  auto wav = Open(0);
  {
    const ScopedFileSizeLimit limit(10);
    EXPECT_FALSE(wav->Finish(0));
  }
  EXPECT_FALSE(FileHeld());
}

TEST_F(WavContainerTest, HoldsAtMostTwoGibibytesLessAByte) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(TWavContainer::kMaxSoundBytes, kMax);
  for (const int64_t claim : {int64_t{-1}, int64_t{1} << 40}) {
    SCOPED_TRACE(claim);
    Open(claim);
    EXPECT_EQ(File(), ExpectedWavHeader(claim < 0 ? 0 : kMax));
  }

  auto wav = Open(0);
  const std::string block = Samples(101, 0);
  const TRecordContainer::TAppended refused = wav->Append(block.data(), 101, kMax - 100);
  EXPECT_EQ(refused.Bytes, 0) << "refused whole";
  EXPECT_EQ(refused.Error, 0) << "full, not failed";
  EXPECT_EQ(std::filesystem::file_size(path_), kHeader);
  EXPECT_EQ(wav->FullText(), "it holds as much as a WAV file can state");

  // The block that reaches the limit lands where the sound before it ends (sparse before it).
  const TRecordContainer::TAppended last = wav->Append(block.data(), 100, kMax - 100);
  EXPECT_EQ(last.Bytes, 100);
  EXPECT_EQ(std::filesystem::file_size(path_), kHeader + kMax);
  EXPECT_EQ(Head(), ExpectedWavHeader(kMax));
}

}  // namespace
