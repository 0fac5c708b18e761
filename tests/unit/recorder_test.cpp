/*
 * Records made-up blocks into a temporary folder and compares the WAV file on disk with the header
 * and audio it should hold. A test starts a recording, writes blocks and stops it, steered by
 * globals: the settings and the range length go in, and Recording, RecordedBytes and
 * RecordCutShort tell the outcome. The header's data size is first taken from the range, then
 * follows the blocks written, and is made final at the stop. As the globals outlive a test, the
 * fixture sets them before each one and puts them back after it. Full disks are played by a limit
 * on the file size.
 */
#include "audio/recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "audio/effect_settings.h"
#include "audio/stream_state.h"
#include "platform/emulated/cue_image.h"
#include "platform/message_box.h"
#include "tests/support/disc_image.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr char kWriteFailed[] = "Can't write the wave file";
// 16 CD frames of 2352 bytes. The other block lengths used below, 28224 and 47040, are 12 and 20
// frames.
constexpr int32_t kBlock = 37632;
constexpr size_t kHeader = 44;

// Returns the number of bytes taken: fewer than the block holds when the write is cut short, and 0
// when nothing is being recorded or the block is refused.
int32_t Write(const std::string& block) {
  return WriteRecordBlock(block.data(), static_cast<int32_t>(block.size()));
}

class RecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    EffectSettings.RecordOn = true;
    EffectSettings.RecordFileName = path_;
    RangeLength = 2250;
  }

  void TearDown() override {
    // Stopping comes first, while messages_ can still take a message from it. The handler holds a
    // pointer to this fixture, so it has to be gone before the fixture is. A second stop after a
    // test's own one does nothing.
    StopRecording();
    SetMessageHandler(nullptr);
    ResetEffectSettings();
    RangeLength = 0;
  }

  std::string File() const { return ReadFileText(path_); }

  // Records the blocks and returns what they add up to on disk.
  std::string WriteAll(const std::vector<int32_t>& lengths, int firstSeed = 0) {
    // Each block gets the next seed, so that the blocks can be told apart when the file is
    // compared.
    std::string data;
    for (const int32_t length : lengths) {
      const std::string block = Samples(length, firstSeed++);
      EXPECT_EQ(Write(block), length);
      data += block;
    }
    return data;
  }

  // Has to stand before path_, which is built from it: members are initialised in the order they
  // are declared.
  TempDir dir_;
  const std::string path_ = dir_.file("take.wav");
  std::vector<std::string> messages_;
};

TEST_F(RecorderTest, ThirtySecondsClaimWholeSecondsThenTheBlocksRead) {
  StartRecording();
  ASSERT_TRUE(Recording);
  // 2250 frames at 75 a second are 30 seconds, and 30 times 176400 bytes is 5292000.
  EXPECT_EQ(File(), ExpectedWavHeader(5292000));

  const std::string data = WriteAll(std::vector<int32_t>(140, kBlock));
  EXPECT_EQ(RecordedBytes, 5268480);
  StopRecording();

  EXPECT_FALSE(Recording);
  const std::string file = File();
  ASSERT_EQ(file.size(), kHeader + 5268480);
  EXPECT_EQ(file.substr(0, kHeader), ExpectedWavHeader(5268480));
  // The RIFF size at byte 4 leaves out the first 8 bytes of the 44-byte header, so it is the data
  // size plus 36.
  EXPECT_EQ(Field32(file, 4), 5268516u);
  EXPECT_TRUE(file.substr(kHeader) == data);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, ProvisionalSizeIsTheRangesWholeSeconds) {
  struct Case {
    int32_t frames;
    uint32_t dataSize;
  };
  // Part of a second is dropped: 74 frames claim nothing, and 149 claim as much as 75. The longest
  // range would come to far more than a 32-bit size can hold, so the claim stops at 2147483647.
  for (const Case c : {Case{74, 0}, Case{75, 176400}, Case{149, 176400}, Case{2250, 5292000},
                       Case{std::numeric_limits<int32_t>::max(), 2147483647u}}) {
    SCOPED_TRACE(c.frames);
    RangeLength = c.frames;
    StartRecording();
    EXPECT_EQ(File(), ExpectedWavHeader(c.dataSize));
    StopRecording();
  }
  EXPECT_TRUE(messages_.empty());
}

// What a program killed between two blocks leaves: the file as it is before the stop.
TEST_F(RecorderTest, HeaderCountsTheBlocksOnDiskAfterEveryBlock) {
  StartRecording();
  std::string data;
  int seed = 0;
  // The lengths differ, so a header that counted blocks instead of bytes would be wrong from the
  // second one on.
  for (const int32_t length : {kBlock, 28224, 47040, kBlock}) {
    SCOPED_TRACE(length);
    data += WriteAll({length}, seed++);
    EXPECT_TRUE(File() == ExpectedWavHeader(static_cast<uint32_t>(data.size())) + data);
  }
}

TEST_F(RecorderTest, HeaderAfterAShortWriteCountsWhatIsThere) {
  ScopedFileSizeLimit limit(kHeader + kBlock + 1000);
  StartRecording();
  const std::string first = WriteAll({kBlock});
  const std::string second = Samples(kBlock, 1);
  EXPECT_EQ(Write(second), 1000);
  EXPECT_TRUE(RecordCutShort);
  EXPECT_TRUE(File() == ExpectedWavHeader(kBlock + 1000) + first + second.substr(0, 1000));
}

// What the user is told of a recording cut short names the file and the system's reason, or
// the size a WAV header can state.
TEST_F(RecorderTest, CutShortTextNamesTheFileAndTheReason) {
  {
    // The limit ends with this scope and the text is asked for after it, so the reason has to be
    // the one kept from the failed write.
    ScopedFileSizeLimit limit(kHeader + 1000);
    StartRecording();
    Write(Samples(kBlock, 1));
  }
  ASSERT_TRUE(RecordCutShort);
  EXPECT_EQ(RecordCutShortText(),
            "Can't write the wave file " + path_ + ": " + std::strerror(EFBIG));
  StopRecording();

  StartRecording();
  EXPECT_FALSE(RecordCutShort) << "a new recording starts whole";
  // Set by hand to 100 bytes below the most that can be stated, so that a block of 101 does not
  // fit and no 2 GB have to be written.
  RecordedBytes = std::numeric_limits<int32_t>::max() - 100;
  Write(Samples(101, 0));
  EXPECT_EQ(RecordCutShortText(),
            "Can't write the wave file " + path_ + ": it holds as much as a WAV file can state");
}

TEST_F(RecorderTest, StopBeforeAnyBlockLeavesAnEmptyValidFile) {
  // A longer file from before must be emptied at the start, or its old bytes would follow the new
  // header.
  ASSERT_TRUE(WriteFileText(path_, Samples(100000, 1)));
  StartRecording();
  StopRecording();
  EXPECT_EQ(File(), ExpectedWavHeader(0));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, BlocksChangedInLengthCountAsWritten) {
  StartRecording();
  const std::string written = WriteAll({28224, 47040, kBlock, 28224});
  const int32_t total = 28224 + 47040 + kBlock + 28224;
  EXPECT_EQ(RecordedBytes, total);
  StopRecording();

  EXPECT_EQ(File(), ExpectedWavHeader(total) + written);
}

TEST_F(RecorderTest, SecondStartWithoutStopGoesOnInTheSameFile) {
  StartRecording();
  std::string data = WriteAll({kBlock, kBlock, kBlock});
  // A true restart would now empty the file and claim 0 bytes for 74 frames. The count kept below
  // shows that the second start changed nothing.
  RangeLength = 74;
  StartRecording();
  EXPECT_TRUE(Recording);
  EXPECT_EQ(RecordedBytes, 3 * kBlock);
  data += WriteAll({kBlock, 28224}, 3);
  StopRecording();

  EXPECT_EQ(File(), ExpectedWavHeader(4 * kBlock + 28224) + data);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, RelativeNameIsInTheCurrentFolderAsGiven) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  EffectSettings.RecordFileName = "take";
  StartRecording();
  StopRecording();
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  fs::current_path(before);

  EXPECT_EQ(ReadFileText(dir_.file("take")), ExpectedWavHeader(0));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(RecorderTest, NothingStartsWithoutTheSwitchOrAName) {
  struct Case {
    bool on;
    std::string name;
  };
  for (const Case& c : {Case{false, path_}, Case{true, ""}}) {
    SCOPED_TRACE(c.name);
    EffectSettings.RecordOn = c.on;
    EffectSettings.RecordFileName = c.name;
    StartRecording();
    EXPECT_FALSE(Recording);
    EXPECT_EQ(Write(Samples(kBlock, 0)), 0);
    StopRecording();
  }
  // No file and no message: a recording that is switched off or has no name is not an error.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, FileThatCannotBeCreatedIsReported) {
  // One name lies in a folder that does not exist, the other is itself a folder.
  for (const std::string& name : {dir_.file("missing/take.wav"), dir_.path()}) {
    SCOPED_TRACE(name);
    messages_.clear();
    EffectSettings.RecordFileName = name;
    StartRecording();
    EXPECT_FALSE(Recording);
    EXPECT_EQ(messages_, std::vector<std::string>{kWriteFailed});
    EXPECT_EQ(Write(Samples(kBlock, 0)), 0);
  }
}

TEST_F(RecorderTest, FileAnotherRecordingHoldsIsReportedAndLeftWhole) {
  const std::string theirs = Samples(5000, 2);
  ASSERT_TRUE(WriteFileText(path_, theirs));
  const int other = open(path_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // An flock lock belongs to one opening of the file, so this one stands in the recorder's way
  // even within the same process. It is held until the start has been tried, and the file must not
  // be emptied before the lock is won.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

  StartRecording();
  close(other);

  EXPECT_FALSE(Recording);
  EXPECT_EQ(messages_, std::vector<std::string>{kWriteFailed});
  EXPECT_TRUE(File() == theirs);
}

TEST_F(RecorderTest, FullDiskCutsTheBlockAndTheHeaderCountsWhatIsThere) {
  const std::string first = Samples(kBlock, 0);
  const std::string second = Samples(kBlock, 1);
  {
    ScopedFileSizeLimit limit(kHeader + kBlock + 1000);
    StartRecording();
    EXPECT_EQ(Write(first), kBlock);
    EXPECT_EQ(Write(second), 1000);
    EXPECT_EQ(Write(second), 0);
    // The stop runs while the limit still holds. The final header only overwrites the first 44
    // bytes, which lie within it, so no message comes.
    StopRecording();
  }
  EXPECT_EQ(RecordedBytes, kBlock + 1000);
  const std::string file = File();
  EXPECT_EQ(file.size(), kHeader + kBlock + 1000);
  EXPECT_EQ(Field32(file, 40), file.size() - kHeader);
  EXPECT_TRUE(file == ExpectedWavHeader(kBlock + 1000) + first + second.substr(0, 1000));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, FinalHeaderThatDoesNotFitIsReported) {
  // Not even the header fits in 10 bytes. The start lets that pass, since the header is written
  // again later, and only the stop reports it.
  ScopedFileSizeLimit limit(10);
  StartRecording();
  EXPECT_TRUE(Recording);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Write(Samples(kBlock, 0)), 0);

  StopRecording();
  EXPECT_FALSE(Recording);
  EXPECT_EQ(messages_, std::vector<std::string>{kWriteFailed});
}

TEST_F(RecorderTest, ProvisionalHeaderCutShortStillLeavesTheAudioAfterIt) {
  {
    ScopedFileSizeLimit limit(10);
    StartRecording();
  }
  const std::string data = WriteAll({kBlock});
  StopRecording();

  // The file held only 10 bytes when the limit ended, yet the audio has to begin at byte 44 and
  // not at the file's end.
  EXPECT_TRUE(File() == ExpectedWavHeader(kBlock) + data);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RecorderTest, BlockThatWouldOverflowTheDataSizeIsRefusedWhole) {
  StartRecording();
  RecordedBytes = std::numeric_limits<int32_t>::max() - 100;

  // The block is refused whole, not cut to the 100 bytes that would still fit, and the count and
  // the file stay as they were.
  EXPECT_EQ(Write(Samples(101, 0)), 0);
  EXPECT_TRUE(RecordCutShort);
  EXPECT_EQ(RecordedBytes, std::numeric_limits<int32_t>::max() - 100);
  EXPECT_EQ(std::filesystem::file_size(path_), kHeader);

  // The block lands where the data size says it ends (the file is sparse before it).
  EXPECT_EQ(Write(Samples(100, 0)), 100);
  EXPECT_EQ(RecordedBytes, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(std::filesystem::file_size(path_), kHeader + std::numeric_limits<int32_t>::max());
}

// Every file of a disc image being played, however it is named, is refused before it is
// opened; once the image is closed the same name records.
TEST_F(RecorderTest, FileOfAnOpenDiscImageIsRefusedAndLeftWhole) {
  const TestDiscImage disc({{false, 100}});
  std::string error;
  auto image = emulated::CueImage::Open(disc.cuePath(), error);
  ASSERT_NE(image, nullptr) << error;
  const std::string link = dir_.file("link.bin");
  // Both links have paths of their own, so comparing names would miss them; the files themselves
  // have to be recognised as the image's.
  fs::create_symlink(disc.binPath(), link);
  const std::string hardLink = dir_.file("hard.cue");
  fs::create_hard_link(disc.cuePath(), hardLink);
  const std::string bin = ReadFileText(disc.binPath());
  const std::string cue = ReadFileText(disc.cuePath());

  for (const std::string& name : {disc.binPath(), disc.cuePath(), link, hardLink}) {
    SCOPED_TRACE(name);
    messages_.clear();
    EffectSettings.RecordFileName = name;
    StartRecording();
    EXPECT_FALSE(Recording);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("the disc being played"), std::string::npos) << messages_[0];
    EXPECT_EQ(Write(Samples(kBlock, 0)), 0);
    StopRecording();
  }
  EXPECT_TRUE(ReadFileText(disc.binPath()) == bin);
  EXPECT_EQ(ReadFileText(disc.cuePath()), cue);

  // The contents are compared before this point, because the recording started below empties the
  // BIN file through the link.
  image.reset();
  messages_.clear();
  EffectSettings.RecordFileName = link;
  StartRecording();
  EXPECT_TRUE(Recording);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
