// How long the drive classes wait for an execute request before they abort it.
#pragma once

#include <cstdint>

namespace aspi {

// Usual, in milliseconds, unless VELORA_SCSI_TIMEOUT_MS gives every command a wait of its own
// (1 to 600000 ms): a test that makes a drive hang sets it, so that the abort comes in
// milliseconds instead of seconds. A value outside that range is ignored, with a line on
// standard error.
uint32_t CommandTimeoutMs(uint32_t Usual);

}  // namespace aspi
