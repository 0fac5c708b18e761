// The checksums a rip's log states for each track: the CRC32 of its bytes (as EAC and the
// other rippers print it) and the AccurateRip v1 and v2 sums, computed a block at a time.
// AccurateRip leaves out the first 5 * 588 - 1 samples of the disc's first track and the last
// 5 * 588 samples of its last track, where drives with different read offsets differ.
#pragma once

#include <cstdint>

class TTrackChecksums {
 public:
  static constexpr int64_t kSkippedAtStart = 5 * 588 - 1;
  static constexpr int64_t kSkippedAtEnd = 5 * 588;

  // A track of Samples stereo samples; First and Last: the disc's first and last audio track.
  TTrackChecksums(int64_t Samples, bool First, bool Last);

  // The next bytes of the track, in order (whole samples).
  void Add(const void* Data, int64_t Bytes);

  uint32_t Crc32() const { return ~crc_; }
  uint32_t AccurateRipV1() const { return v1_; }
  uint32_t AccurateRipV2() const { return v2_; }

 private:
  int64_t samples_;
  int64_t from_;  // the first and last 1-based sample positions counted
  int64_t to_;
  int64_t position_ = 0;  // samples added so far
  uint32_t crc_ = 0xFFFFFFFFu;
  uint32_t v1_ = 0;
  uint32_t v2_ = 0;
};
