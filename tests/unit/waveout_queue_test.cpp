// The device's header queue: chunks taken in order, and headers handed back only once the
// sink has played past their last byte.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/waveout/volume.h"
#include "platform/waveout/wave_queue.h"

using namespace waveout;

namespace {

// The fixture owns the bytes and the headers; the queue is given only pointers to them, so both
// must outlive every call on it.
class WaveQueueTest : public ::testing::Test {
 protected:
  // Fills each buffer with the letter of its turn, 'a' for the first, 'b' for the second, so a
  // test can tell whose bytes came out. An empty header uses up a letter too.
  WAVEHDR* Add(std::size_t Length) {
    std::string& bytes = data_.emplace_back(Length, static_cast<char>('a' + data_.size()));
    WAVEHDR& header = headers_.emplace_back();
    header.lpData = bytes.data();
    header.dwBufferLength = static_cast<DWORD>(Length);
    queue.Append(&header);
    return &header;
  }

  // The lengths of the chunks taken until nothing is left.
  std::vector<uint32_t> TakeAll(uint32_t MaxBytes) {
    std::vector<uint32_t> lengths;
    std::vector<uint8_t> chunk(MaxBytes);
    // A length of zero ends the loop, so it must mean that nothing is left, not that an empty
    // header was met.
    while (uint32_t length = queue.Take(chunk.data(), MaxBytes, kFullVolume)) {
      lengths.push_back(length);
    }
    return lengths;
  }

  std::vector<WAVEHDR*> HandBackHeard(uint32_t Unplayed) {
    std::vector<WAVEHDR*> back;
    queue.HandBackHeard(Unplayed, [&back](WAVEHDR* header) { back.push_back(header); });
    return back;
  }

  TWaveQueue queue;
  // Deques, because growing at the end leaves earlier elements in place; the queue's pointers
  // would dangle if a vector moved them.
  std::deque<std::string> data_;
  std::deque<WAVEHDR> headers_;
};

TEST_F(WaveQueueTest, TakesEachHeaderInChunksInOrder) {
  Add(5000);
  Add(0);
  Add(3000);
  std::vector<uint8_t> chunk(4096);
  ASSERT_EQ(queue.Take(chunk.data(), 4096, kFullVolume), 4096u);
  EXPECT_EQ(chunk[0], 'a');
  // 5000 - 4096 = 904: a chunk stops at the end of its header even with room left. The empty
  // header then passes without a zero, and the next bytes are 'c'.
  ASSERT_EQ(queue.Take(chunk.data(), 4096, kFullVolume), 904u);
  EXPECT_EQ(chunk[903], 'a');
  ASSERT_EQ(queue.Take(chunk.data(), 4096, kFullVolume), 3000u);
  EXPECT_EQ(chunk[0], 'c');
  EXPECT_EQ(queue.Take(chunk.data(), 4096, kFullVolume), 0u);
}

// 8000 bytes taken; the sink still holds the last Unplayed of them.
TEST_F(WaveQueueTest, HandsBackOnlyHeadersWhoseLastByteHasBeenHeard) {
  WAVEHDR* first = Add(5000);
  WAVEHDR* empty = Add(0);
  WAVEHDR* last = Add(3000);
  TakeAll(4096);
  ASSERT_TRUE(queue.HasTaken());
  // 8000 - 3001 = 4999 bytes heard, one short of the first header's end.
  EXPECT_EQ(HandBackHeard(3001), std::vector<WAVEHDR*>{});
  EXPECT_EQ(queue.BytesToNextHeard(3001), 1u);
  // At 5000 heard, the empty header goes back too, since it ends at the same position as the
  // first.
  EXPECT_EQ(HandBackHeard(3000), (std::vector<WAVEHDR*>{first, empty}));
  EXPECT_EQ(queue.BytesToNextHeard(3000), 3000u);
  EXPECT_EQ(HandBackHeard(0), std::vector<WAVEHDR*>{last});
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(queue.HasTaken());
  EXPECT_EQ(queue.BytesToNextHeard(0), 0u);
}

TEST_F(WaveQueueTest, AHeaderNotYetTakenWholeIsNotHandedBack) {
  Add(5000);
  std::vector<uint8_t> chunk(4096);
  queue.Take(chunk.data(), 4096, kFullVolume);
  // 4096 of 5000 bytes are taken, so the header stays queued even when the sink has nothing left
  // to play.
  EXPECT_FALSE(queue.HasTaken());
  EXPECT_EQ(HandBackHeard(0), std::vector<WAVEHDR*>{});
}

TEST_F(WaveQueueTest, HandingBackAllStartsThePositionsAgain) {
  WAVEHDR* first = Add(5000);
  WAVEHDR* second = Add(100);
  std::vector<uint8_t> chunk(4096);
  queue.Take(chunk.data(), 4096, kFullVolume);
  std::vector<WAVEHDR*> back;
  queue.HandBackAll([&back](WAVEHDR* header) { back.push_back(header); });
  EXPECT_EQ(back, (std::vector<WAVEHDR*>{first, second}));
  EXPECT_TRUE(queue.Empty());

  WAVEHDR* next = Add(100);
  EXPECT_EQ(TakeAll(4096), std::vector<uint32_t>{100});
  // 100 taken less 100 unplayed is 0 heard. Had the earlier 4096 still counted, the header would
  // wrongly come back here.
  EXPECT_EQ(HandBackHeard(100), std::vector<WAVEHDR*>{}) << "positions count from the reset";
  EXPECT_EQ(HandBackHeard(0), std::vector<WAVEHDR*>{next});
}

// Headers of 5000, 0 and 3000 bytes ('a', 'b', 'c'): Takes chunks of up to 4096 bytes taken,
// the headers heard but for the last Unplayed bytes handed back, then Rewind: the chunks taken
// next, and the first byte of each.
struct TRewindCase {
  int Takes;
  uint32_t Unplayed;
  uint64_t Rewind;
  std::vector<uint32_t> Next;
  std::string NextBytes;
};

class WaveQueueRewindTest : public WaveQueueTest,
                            public ::testing::WithParamInterface<TRewindCase> {};

TEST_P(WaveQueueRewindTest, TakesTheRewoundBytesAgainFromWhereTheyWere) {
  const TRewindCase& c = GetParam();
  Add(5000);
  Add(0);
  Add(3000);
  std::vector<uint8_t> chunk(4096);
  for (int i = 0; i < c.Takes; ++i)
    queue.Take(chunk.data(), 4096, kFullVolume);
  HandBackHeard(c.Unplayed);
  queue.Rewind(c.Rewind);
  std::vector<uint32_t> next;
  std::string bytes;
  while (uint32_t length = queue.Take(chunk.data(), 4096, kFullVolume)) {
    next.push_back(length);
    bytes += static_cast<char>(chunk[0]);
  }
  EXPECT_EQ(next, c.Next);
  EXPECT_EQ(bytes, c.NextBytes);
  // Taken again whole, every header comes back once all is heard.
  HandBackHeard(0);
  EXPECT_TRUE(queue.Empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveQueueRewindTest,
                         ::testing::Values(
                             // Within the last header, the others handed back.
                             TRewindCase{3, 3000, 1000, {1000}, "c"},
                             TRewindCase{3, 3000, 3000, {3000}, "c"},
                             // No further back than the oldest header still held.
                             TRewindCase{3, 3000, 5000, {3000}, "c"},
                             // Across the empty header into the first, nothing handed back yet.
                             TRewindCase{3, 8000, 4000, {1000, 3000}, "ac"},
                             TRewindCase{3, 8000, 9000, {4096, 904, 3000}, "aac"},
                             // Back within a header taken only in part.
                             TRewindCase{1, 4096, 96, {1000, 3000}, "ac"},
                             TRewindCase{1, 4096, 0, {904, 3000}, "ac"},
                             // At a header's boundary: the empty header is not taken twice.
                             TRewindCase{3, 8000, 3000, {3000}, "c"}));

}  // namespace
