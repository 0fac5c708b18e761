/*
 * Keeps one running position of bytes taken and works out from the sink's unplayed count how much
 * of it was heard. Take stamps each finished header with its end position, and handing back
 * compares those stamps with what was heard. Rewind moves the position back, so the same bytes are
 * copied again.
 */
#include "platform/waveout/wave_queue.h"

#include <algorithm>

#include "platform/waveout/volume.h"

namespace waveout {

void TWaveQueue::Append(WAVEHDR* Header) {
  entries_.push_back({Header, 0});
}

uint32_t TWaveQueue::Take(uint8_t* To, uint32_t MaxBytes, uint32_t Volume) {
  while (taken_ < entries_.size()) {
    TEntry& entry = entries_[taken_];
    uint32_t length = std::min(entry.Header->dwBufferLength - offset_, MaxBytes);
    CopyScaled(reinterpret_cast<const uint8_t*>(entry.Header->lpData) + offset_, To, length,
               Volume);
    offset_ += length;
    position_ += length;
    // An empty header passes here with length 0 and gets the end of its predecessor, so the two
    // are handed back in order.
    if (offset_ == entry.Header->dwBufferLength) {
      entry.End = position_;
      ++taken_;
      offset_ = 0;
    }
    if (length > 0) return length;
  }
  return 0;
}

uint64_t TWaveQueue::Heard(uint32_t Unplayed) const {
  // Clamped, so an unplayed count above position_ gives 0 instead of wrapping around.
  return position_ - std::min<uint64_t>(Unplayed, position_);
}

void TWaveQueue::HandBackHeard(uint32_t Unplayed, const THandBack& HandBack) {
  uint64_t heard = Heard(Unplayed);
  while (taken_ > 0 && entries_.front().End <= heard) {
    HandBack(entries_.front().Header);
    entries_.pop_front();
    --taken_;
  }
}

uint64_t TWaveQueue::BytesToNextHeard(uint32_t Unplayed) const {
  if (taken_ == 0) return 0;
  uint64_t heard = Heard(Unplayed);
  uint64_t end = entries_.front().End;
  return end > heard ? end - heard : 0;
}

// With headers of 6000 and 8000 bytes and 10096 taken, rewinding 5000 gives target 5096: inside
// the first header, so taken_ falls from 1 to 0 and offset_ becomes 5096.
void TWaveQueue::Rewind(uint64_t Bytes) {
  if (entries_.empty()) return;
  const TEntry& oldest = entries_.front();
  uint64_t start = taken_ > 0 ? oldest.End - oldest.Header->dwBufferLength : position_ - offset_;
  uint64_t target = position_ - std::min(Bytes, position_ - start);
  std::size_t index = 0;
  for (uint64_t at = start; index < entries_.size(); ++index) {
    uint32_t length = entries_[index].Header->dwBufferLength;
    // The second test stops at an empty header not yet taken, which no target can lie inside.
    if (target < at + length || index == taken_) {
      offset_ = static_cast<uint32_t>(target - at);
      break;
    }
    at += length;
  }
  taken_ = index;
  position_ = target;
}

void TWaveQueue::HandBackAll(const THandBack& HandBack) {
  for (const TEntry& entry : entries_)
    HandBack(entry.Header);
  entries_.clear();
  taken_ = 0;
  offset_ = 0;
  position_ = 0;
}

}  // namespace waveout
