#include "platform/event.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {
namespace {

struct Event {
  std::atomic<bool> inUse{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = false;
};

// More than the commands that can be waited for at once: one per thread that talks to a drive.
constexpr std::size_t kEvents = 64;

// Never destroyed, like the ASPI layer: a drive object's destructor at exit still waits on one.
std::array<Event, kEvents>& Events() {
  static auto& events = *new std::array<Event, kEvents>;
  return events;
}

std::atomic<bool> Cancelled{false};

Event* Of(HANDLE handle) {
  return static_cast<Event*>(handle);
}

}  // namespace

HANDLE CreateEventA(bool initialState) {
  for (Event& event : Events()) {
    bool expected = false;
    if (!event.inUse.compare_exchange_strong(expected, true, std::memory_order_acquire)) continue;
    std::lock_guard lock(event.mutex);
    event.signalled = initialState;
    return &event;
  }
  return nullptr;
}

bool SetEvent(HANDLE handle) {
  Event* event = Of(handle);
  std::lock_guard lock(event->mutex);
  event->signalled = true;
  // Notified under the lock: once a waiter has seen the event, this thread is done with it.
  event->changed.notify_all();
  return true;
}

bool ResetEvent(HANDLE handle) {
  Event* event = Of(handle);
  std::lock_guard lock(event->mutex);
  event->signalled = false;
  return true;
}

uint32_t WaitForSingleObject(HANDLE handle, uint32_t timeoutMs) {
  Event* event = Of(handle);
  std::unique_lock lock(event->mutex);
  const auto signalled = [event] { return event->signalled || Cancelled.load(); };
  if (timeoutMs == INFINITE) {
    event->changed.wait(lock, signalled);
  } else {
    event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled);
  }
  return event->signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void SetWaitsCancelled(bool cancelled) {
  Cancelled.store(cancelled);
  if (!cancelled) return;
  for (Event& event : Events()) {
    // Under the event's lock, so a waiter between its look and its sleep still wakes.
    std::lock_guard lock(event.mutex);
    event.changed.notify_all();
  }
}

bool WaitsCancelled() {
  return Cancelled.load();
}

bool CloseHandle(HANDLE handle) {
  Of(handle)->inUse.store(false, std::memory_order_release);
  return true;
}

}  // namespace platform
