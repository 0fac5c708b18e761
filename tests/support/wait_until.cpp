#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/message_loop.h"

namespace {

constexpr auto kAlarm = std::chrono::milliseconds(5);

}  // namespace

// A blocking HandleMessages returns only when something arrives, so an alarm thread wakes the
// loop now and then to have Done and the time limit looked at.
bool HandleMessagesUntil(const std::function<bool()>& Done, const std::string& What,
                         std::chrono::milliseconds Limit) {
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  std::jthread alarm([](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any ring;
    std::unique_lock lock(mutex);
    while (!ring.wait_for(lock, stop, kAlarm, [] { return false; }) && !stop.stop_requested())
      WakeMessageLoop();
  });
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "gave up after " << std::chrono::duration<double>(Limit).count()
                    << " s waiting for " << What;
      return false;
    }
    HandleMessages(true);
  }
  return true;
}
