// Manual-reset events with timed waits, as the drive layer uses them to learn that a SCSI
// command has completed. Each event is an eventfd: creating one allocates nothing in the
// process, and a wait is a poll() on it.
#pragma once

#include <cstdint>

#include "platform/aspi/aspi.h"

namespace platform {

using aspi::HANDLE;

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

// A manual-reset, unnamed event, signalled or not as asked; nullptr when the system refuses.
HANDLE CreateEventA(bool initialState);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
// WAIT_OBJECT_0 when the event is signalled within timeoutMs, else WAIT_TIMEOUT or WAIT_FAILED.
uint32_t WaitForSingleObject(HANDLE event, uint32_t timeoutMs);
bool CloseHandle(HANDLE event);

}  // namespace platform
