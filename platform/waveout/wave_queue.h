// The headers written to one device, oldest first, and how far its worker has taken them.
// Positions count the bytes taken from the queue since it was last emptied by a reset; a
// header is heard once the sink has played past its last byte. Not locked: the device calls
// it under its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/waveout/waveout.h"

namespace waveout {

class TWaveQueue {
 public:
  using THandBack = std::function<void(WAVEHDR* Header)>;

  bool Empty() const { return entries_.empty(); }
  // Headers taken whole and waiting to be heard.
  bool HasTaken() const { return taken_ > 0; }

  void Append(WAVEHDR* Header);
  // Copies up to MaxBytes (a multiple of 4) of the oldest header not taken whole into To,
  // scaled by Volume; 0 when every header has been taken. Empty headers are taken in passing.
  uint32_t Take(uint8_t* To, uint32_t MaxBytes, uint32_t Volume);
  // Hands back, oldest first, the headers taken whole whose bytes have all been heard: every
  // byte taken except the last Unplayed.
  void HandBackHeard(uint32_t Unplayed, const THandBack& HandBack);
  // Bytes still to be heard before the oldest header taken whole is heard; 0 if none waits.
  uint64_t BytesToNextHeard(uint32_t Unplayed) const;
  // Puts back the last Bytes taken (no further back than the oldest header's first byte), so
  // they are taken again: the sound a sink dropped unheard.
  void Rewind(uint64_t Bytes);
  // Hands back every header, oldest first, and starts counting positions again.
  void HandBackAll(const THandBack& HandBack);

 private:
  struct TEntry {
    WAVEHDR* Header;
    uint64_t End;  // position after its last byte, once taken whole
  };

  uint64_t Heard(uint32_t Unplayed) const;

  std::deque<TEntry> entries_;
  std::size_t taken_ = 0;  // entries at the front that have been taken whole
  uint32_t offset_ = 0;    // bytes taken of entries_[taken_]
  uint64_t position_ = 0;  // bytes taken since the queue was last emptied
};

}  // namespace waveout
