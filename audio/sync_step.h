// When a container flushes its data to the disk: every kBlocks blocks or kInterval, whichever
// comes first. 64 blocks are 2.4 MB, 13.7 s of sound at normal speed, so the time bound rules
// while playing and the count while ripping at a drive's speed.
#pragma once

#include <chrono>

class TSyncStep {
 public:
  static constexpr int kBlocks = 64;
  static constexpr std::chrono::milliseconds kInterval{1000};

  // After a block: true when the data is due to be flushed now (and counts it as flushed).
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (++blocks_ < kBlocks && now - last_ < kInterval) return false;
    blocks_ = 0;
    last_ = now;
    return true;
  }

 private:
  int blocks_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};
