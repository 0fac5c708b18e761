// Reading a failed block again in halves: which frames come back, which become silence, how
// the silenced stretches are told, how many reads it takes, and that no read starts once the
// time limit has passed.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/frame_rescue.h"
#include "platform/cd_audio.h"

namespace {

constexpr int64_t kFirst = 1000;

// A drive whose frames read as their own number, except the unreadable ones: a read of a span
// that holds one fails whole, as a real drive's does.
struct FakeDrive {
  std::set<int64_t> unreadable;
  std::chrono::milliseconds delay{0};
  int reads = 0;

  bool Read(int64_t first, int32_t frames, uint8_t* out) {
    ++reads;
    std::this_thread::sleep_for(delay);
    std::fill(out, out + frames * kFrameBytes, 0);
    for (int64_t f = first; f < first + frames; ++f)
      if (unreadable.count(f)) return false;
    for (int32_t i = 0; i < frames; ++i)
      std::fill(out + i * kFrameBytes, out + (i + 1) * kFrameBytes,
                static_cast<uint8_t>(first + i));
    return true;
  }
};

struct Rescued {
  std::vector<uint8_t> block;
  std::vector<std::pair<int64_t, int32_t>> silenced;
};

Rescued Rescue(FakeDrive& drive, int32_t frames,
               std::chrono::steady_clock::duration limit = kRescueTimeLimit) {
  Rescued result{std::vector<uint8_t>(frames * kFrameBytes, 0xEE), {}};
  RescueFrames(
      [&](int64_t first, int32_t count, uint8_t* out) { return drive.Read(first, count, out); },
      kFirst, frames, result.block.data(),
      [&](int64_t first, int32_t count) { result.silenced.emplace_back(first, count); }, limit);
  return result;
}

// The frame's bytes: its number where it was read, 0 where it is silence.
uint8_t FrameByte(const Rescued& rescued, int32_t index) {
  return rescued.block[index * kFrameBytes + kFrameBytes - 1];
}

struct Case {
  const char* name;
  int32_t frames;
  std::set<int64_t> unreadable;  // relative to kFirst
  std::vector<std::pair<int64_t, int32_t>> silenced;
  int reads;
};

class RescueCases : public ::testing::TestWithParam<Case> {};

TEST_P(RescueCases, ReadsWhatCanBeReadAndSilencesTheRest) {
  const Case& c = GetParam();
  FakeDrive drive;
  for (int64_t f : c.unreadable)
    drive.unreadable.insert(kFirst + f);
  const Rescued rescued = Rescue(drive, c.frames);
  for (int32_t i = 0; i < c.frames; ++i) {
    const bool silent = c.unreadable.count(i) > 0;
    EXPECT_EQ(FrameByte(rescued, i), silent ? 0 : static_cast<uint8_t>(kFirst + i)) << i;
  }
  std::vector<std::pair<int64_t, int32_t>> expected;
  for (auto [first, count] : c.silenced)
    expected.emplace_back(kFirst + first, count);
  EXPECT_EQ(rescued.silenced, expected);
  EXPECT_EQ(drive.reads, c.reads);
}

INSTANTIATE_TEST_SUITE_P(Cases, RescueCases,
                         ::testing::Values(
                             // Halves of 8, 4, 2 and 1: two reads at each level.
                             Case{"OneFrame", 16, {5}, {{5, 1}}, 8},
                             Case{"FirstFrame", 16, {0}, {{0, 1}}, 8},
                             Case{"LastFrame", 16, {15}, {{15, 1}}, 8},
                             Case{"ThreeInARow", 16, {8, 9, 10}, {{8, 3}}, 10},
                             Case{"TwoApart", 16, {1, 14}, {{1, 1}, {14, 1}}, 14},
                             // Every span of the halving tree is tried once: 30 reads, one stretch.
                             Case{"WholeBlock",
                                  16,
                                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                  {{0, 16}},
                                  30},
                             Case{"ShortBlock", 5, {3}, {{3, 1}}, 6},
                             Case{"SingleFrameBlock", 1, {0}, {{0, 1}}, 0},
                             // The block failed once but reads now: its halves come back whole.
                             Case{"PassingFault", 16, {}, {}, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// A drive that takes long over every failing read: no read starts after the time limit, and
// every frame not read by then is silence, told as one stretch with those that failed.
TEST(FrameRescue, NoReadStartsAfterTheTimeLimit) {
  FakeDrive drive;
  drive.delay = std::chrono::milliseconds(30);
  for (int64_t f = 0; f < 16; ++f)
    drive.unreadable.insert(kFirst + f);
  const Rescued rescued = Rescue(drive, 16, std::chrono::milliseconds(100));
  // Each read takes at least 30 ms, so at most four start within 100 ms.
  EXPECT_LE(drive.reads, 4);
  EXPECT_GE(drive.reads, 1);
  EXPECT_EQ(rescued.silenced, (std::vector<std::pair<int64_t, int32_t>>{{kFirst, 16}}));
  for (int32_t i = 0; i < 16; ++i)
    EXPECT_EQ(FrameByte(rescued, i), 0) << i;
}

}  // namespace
