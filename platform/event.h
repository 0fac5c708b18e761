// Manual-reset events with timed waits, as the drive layer uses them to learn that a SCSI
// command has completed. The events live in a fixed table made once, so creating one per
// command allocates nothing; a wait that sees the event signalled also sees everything the
// signalling thread wrote before SetEvent.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace platform {

inline constexpr uint32_t WAIT_OBJECT_0 = 0;
inline constexpr uint32_t WAIT_TIMEOUT = 258;
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

// A manual-reset, unnamed event, signalled or not as asked; nullptr when none is free.
HANDLE CreateEventA(bool initialState);
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
// WAIT_OBJECT_0 when the event is signalled within timeoutMs, else WAIT_TIMEOUT.
uint32_t WaitForSingleObject(HANDLE event, uint32_t timeoutMs);
// While set, every wait ends at once as timed out, the waits under way included: the program's
// end does not wait for a drive command that hangs.
void SetWaitsCancelled(bool cancelled);
bool WaitsCancelled();
// Gives the event back; no other thread may use it any more.
bool CloseHandle(HANDLE event);

}  // namespace platform
