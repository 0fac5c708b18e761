#include "platform/event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace platform {
namespace {

// The handle carries fd + 1 so that a null handle never names descriptor 0.
int FdOf(HANDLE event) {
  return static_cast<int>(reinterpret_cast<intptr_t>(event)) - 1;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

HANDLE CreateEventA(bool initialState) {
  const int fd = eventfd(initialState ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return nullptr;
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1);
}

bool SetEvent(HANDLE event) {
  const uint64_t one = 1;
  return write(FdOf(event), &one, sizeof one) == sizeof one;
}

bool ResetEvent(HANDLE event) {
  uint64_t count = 0;
  if (read(FdOf(event), &count, sizeof count) == sizeof count) return true;
  return errno == EAGAIN;  // already not signalled
}

uint32_t WaitForSingleObject(HANDLE event, uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd entry{FdOf(event), POLLIN, 0};
  for (;;) {
    const int wait = timeoutMs == INFINITE ? -1 : RemainingMs(deadline);
    const int ready = poll(&entry, 1, wait);
    if (ready > 0) return (entry.revents & POLLIN) ? WAIT_OBJECT_0 : WAIT_FAILED;
    if (ready == 0) return WAIT_TIMEOUT;
    if (errno != EINTR) return WAIT_FAILED;
  }
}

bool CloseHandle(HANDLE event) {
  return close(FdOf(event)) == 0;
}

}  // namespace platform
