// The handle of a kernel object the program waits on, as Win32 names it: the events hand them
// out, and an ASPI execute request carries the one it signals on completion.
#pragma once

namespace platform {

using HANDLE = void*;

}  // namespace platform
