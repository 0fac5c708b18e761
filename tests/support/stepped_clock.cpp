/*
 * Keeps two times under one mutex: allowed_, which the test raises, and now_, which sleepers move
 * up to their own end.
 */
#include "tests/support/stepped_clock.h"

#include <algorithm>

TSteppedClock::TTimePoint TSteppedClock::Now() {
  std::lock_guard lock(mutex_);
  return now_;
}

void TSteppedClock::SleepUntil(TTimePoint Time, const std::atomic<bool>& Stop) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return Time <= allowed_ || Stop; });
  // A sleep cut short by Stop leaves the clock alone, and max() keeps an earlier end from turning
  // it back.
  if (Time <= allowed_) now_ = std::max(now_, Time);
}

void TSteppedClock::Wake() {
  { std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

void TSteppedClock::Step(std::chrono::nanoseconds Length) {
  {
    std::lock_guard lock(mutex_);
    // Adding to max() would overflow.
    if (allowed_ != TTimePoint::max()) allowed_ += Length;
  }
  wake_.notify_all();
}

void TSteppedClock::RunFree() {
  {
    std::lock_guard lock(mutex_);
    allowed_ = TTimePoint::max();
  }
  wake_.notify_all();
}

std::chrono::nanoseconds PlayingTime(std::size_t Bytes) {
  constexpr std::size_t kBytesPerSecond = 176400;
  // Adding the divisor less one rounds up: 1 byte gives 5669 ns, not 5668.
  return std::chrono::nanoseconds((Bytes * 1000000000 + kBytesPerSecond - 1) / kBytesPerSecond);
}
