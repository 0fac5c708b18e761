// A wave clock that moves only when the test steps it. Step(Length) lets Length more time pass
// for those who sleep on the clock: each sleep that ends within it returns, and the clock then
// reads the sleep's end. So a virtual device plays exactly Length of sound, however soon or
// late its thread gets to it; time stepped while nothing sleeps is kept for later sleeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "platform/waveout/wave_clock.h"

class TSteppedClock : public waveout::TWaveClock {
 public:
  TTimePoint Now() override;
  void SleepUntil(TTimePoint Time, const std::atomic<bool>& Stop) override;
  void Wake() override;

  void Step(std::chrono::nanoseconds Length);
  // Every sleep, now and later, ends at once: devices play as fast as the machine goes.
  void RunFree();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  TTimePoint now_{};
  TTimePoint allowed_{};  // how far sleepers may take the clock
};

// How long Bytes of CD audio play, rounded up to whole nanoseconds.
std::chrono::nanoseconds PlayingTime(std::size_t Bytes);
