/*
 * Supplies one steady clock for the whole process, whose sleeps end early when a stop flag is set
 * and Wake is called.
 */
#include "platform/waveout/wave_clock.h"

#include <condition_variable>
#include <mutex>

namespace waveout {
namespace {

class TSteadyWaveClock : public TWaveClock {
 public:
  TTimePoint Now() override { return std::chrono::steady_clock::now(); }

  void SleepUntil(TTimePoint Time, const std::atomic<bool>& Stop) override {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, Time, [&Stop] { return Stop.load(); });
  }

  // Taking the mutex first waits out a sleeper that has read Stop as false but is not yet waiting;
  // without that, it would miss the notification.
  void Wake() override {
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
};

}  // namespace

std::shared_ptr<TWaveClock> SteadyWaveClock() {
  static const std::shared_ptr<TWaveClock> clock = std::make_shared<TSteadyWaveClock>();
  return clock;
}

}  // namespace waveout
