// The visualization feed: which sample frames of a block reach the module's rows and which
// byte each sample becomes, for a whole block and for the shorter blocks of the key shift. Each
// block is fed and then taken into the record, as the runner takes it before a Render.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/vis_feed.h"

namespace {

class VisFeedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VisModule = &record;
    StartVisFeed();
  }
  void TearDown() override {
    VisRunning = false;
    VisModule = nullptr;
  }

  // What the feed hands the runner, in the record.
  void Feed(const uint8_t* Block, uint32_t Length) {
    FeedVisData(Block, Length);
    TakeVisData(&record);
  }

  // A block of Frames frames, allocated to exactly its length so that a read past it is
  // caught by the address checker; frame k's left high byte is k % 256 and its right high
  // byte k / 256, so each pick names its frame.
  static std::unique_ptr<uint8_t[]> NumberedBlock(uint32_t Frames) {
    auto block = std::make_unique<uint8_t[]>(Frames * 4);
    for (uint32_t k = 0; k < Frames; ++k) {
      block[k * 4 + 1] = static_cast<uint8_t>(k % 256);
      block[k * 4 + 3] = static_cast<uint8_t>(k / 256);
    }
    return block;
  }

  // The frame each pick came from.
  std::vector<uint32_t> PickedFrames() const {
    std::vector<uint32_t> frames;
    for (int i = 0; i < kVisPicks; ++i)
      frames.push_back(record.waveformData[0][i] + 256u * record.waveformData[1][i]);
    return frames;
  }

  winampVisModule record{};
};

TEST_F(VisFeedTest, AWholeBlockGivesFramesAtNinetyEightThirdsRounded) {
  const auto block = NumberedBlock(9408);
  Feed(block.get(), 9408 * 4);
  const std::vector<uint32_t> frames = PickedFrames();
  for (int i = 0; i < kVisPicks; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i], static_cast<uint32_t>(std::lround(i * 98.0 / 3.0)));
  }
  EXPECT_EQ(frames[1], 33u);
  EXPECT_EQ(frames[2], 65u);
  EXPECT_EQ(frames.back(), 9375u);
  EXPECT_EQ(std::memcmp(record.spectrumData, record.waveformData, sizeof record.waveformData), 0)
      << "the spectrum rows get the same bytes";
}

// The key shift's shortest block, a range's last block (15 frames, one frame) and others below
// a whole one: the picks spread over what there is, rising, never reaching past the block
// (the block is allocated to its length).
TEST_F(VisFeedTest, AShortBlockIsPickedWithinItsLength) {
  for (uint32_t frames : {9375u, 7056u, 8820u, 588u, 288u, 100u, 1u}) {
    SCOPED_TRACE(frames);
    record = {};
    const auto block = NumberedBlock(frames);
    Feed(block.get(), frames * 4);
    const std::vector<uint32_t> picked = PickedFrames();
    EXPECT_EQ(picked.front(), 0u);
    EXPECT_LT(picked.back(), frames);
    EXPECT_GE(picked.back() + frames / kVisPicks + 1, frames) << "spread to the end";
    for (int i = 1; i < kVisPicks; ++i)
      ASSERT_GE(picked[i], picked[i - 1]);
  }
}

TEST_F(VisFeedTest, EachSampleGivesItsHighByte) {
  struct Case {
    int16_t sample;
    uint8_t byte;
  };
  for (const Case c :
       {Case{-1, 255}, Case{4660, 18}, Case{-32768, 128}, Case{32767, 127}, Case{255, 0}}) {
    SCOPED_TRACE(c.sample);
    std::vector<int16_t> block(2 * 9408);
    for (std::size_t k = 0; k < block.size(); k += 2) {
      block[k] = c.sample;
      block[k + 1] = static_cast<int16_t>(-c.sample - 1);
    }
    Feed(reinterpret_cast<const uint8_t*>(block.data()), 9408 * 4);
    EXPECT_EQ(record.waveformData[0][0], c.byte);
    EXPECT_EQ(record.waveformData[0][287], c.byte);
    EXPECT_EQ(record.spectrumData[0][100], c.byte);
    EXPECT_EQ(record.waveformData[1][287], static_cast<uint8_t>(~c.byte)) << "right channel";
  }
}

TEST_F(VisFeedTest, NothingIsWrittenPastThePicksOrWithoutARunningModule) {
  std::memset(record.waveformData, 0xEE, sizeof record.waveformData);
  const auto block = NumberedBlock(9408);
  Feed(block.get(), 9408 * 4);
  EXPECT_EQ(record.waveformData[0][288], 0xEE);
  EXPECT_EQ(record.waveformData[1][575], 0xEE);

  const winampVisModule before = record;
  const auto other = NumberedBlock(20000);
  VisRunning = false;
  Feed(other.get() + 4000, 9408 * 4);
  VisRunning = true;
  Feed(nullptr, 9408 * 4);
  Feed(other.get(), 3);  // not even one frame
  EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

}  // namespace
