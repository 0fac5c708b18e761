// The time the virtual device plays by. The program plays by the machine's steady clock; a
// test puts a clock of its own in its place and moves it by hand, so that how much a device
// has played is decided by the test, not by how fast the machine runs.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace waveout {

class TWaveClock {
 public:
  using TTimePoint = std::chrono::steady_clock::time_point;

  virtual ~TWaveClock() = default;

  virtual TTimePoint Now() = 0;
  // Returns once the clock has reached Time, or earlier once Stop is set. Stop is read under
  // the clock's lock, so setting it and then calling Wake is never missed.
  virtual void SleepUntil(TTimePoint Time, const std::atomic<bool>& Stop) = 0;
  // Has every sleeper look at its Stop again. Any thread.
  virtual void Wake() = 0;
};

// The machine's steady clock, shared by every device that plays by it.
std::shared_ptr<TWaveClock> SteadyWaveClock();

}  // namespace waveout
