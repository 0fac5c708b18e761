// How the outcome of one SG_IO request reads as the result of an ASPI execute request.
#pragma once

#include <scsi/sg.h>

#include <cstdint>

#include "platform/aspi/host_adapter.h"

namespace aspi {

// The kernel's host and driver bytes; the userspace headers do not define them.
namespace sg {
inline constexpr uint16_t DID_OK = 0x00;
inline constexpr uint16_t DID_NO_CONNECT = 0x01;
inline constexpr uint16_t DID_BUS_BUSY = 0x02;
inline constexpr uint16_t DID_TIME_OUT = 0x03;
inline constexpr uint16_t DID_BAD_TARGET = 0x04;
inline constexpr uint16_t DID_ABORT = 0x05;
inline constexpr uint16_t DID_PARITY = 0x06;
inline constexpr uint16_t DID_ERROR = 0x07;
inline constexpr uint16_t DID_RESET = 0x08;
inline constexpr uint16_t DID_BAD_INTR = 0x09;
inline constexpr uint16_t DID_PASSTHROUGH = 0x0A;
inline constexpr uint16_t DID_SOFT_ERROR = 0x0B;
inline constexpr uint16_t DID_IMM_RETRY = 0x0C;
inline constexpr uint16_t DID_REQUEUE = 0x0D;
inline constexpr uint16_t DID_TRANSPORT_DISRUPTED = 0x0E;
inline constexpr uint16_t DID_TRANSPORT_FAILFAST = 0x0F;
inline constexpr uint16_t DID_TARGET_FAILURE = 0x10;
inline constexpr uint16_t DID_NEXUS_FAILURE = 0x11;
inline constexpr uint16_t DID_ALLOC_FAILURE = 0x12;
inline constexpr uint16_t DID_MEDIUM_ERROR = 0x13;

// Low nibble of driver_status; older kernels put a "suggestion" in the high nibble.
inline constexpr uint16_t DRIVER_MASK = 0x0F;
inline constexpr uint16_t DRIVER_OK = 0x00;
inline constexpr uint16_t DRIVER_BUSY = 0x01;
inline constexpr uint16_t DRIVER_SOFT = 0x02;
inline constexpr uint16_t DRIVER_MEDIA = 0x03;
inline constexpr uint16_t DRIVER_ERROR = 0x04;
inline constexpr uint16_t DRIVER_INVALID = 0x05;
inline constexpr uint16_t DRIVER_TIMEOUT = 0x06;
inline constexpr uint16_t DRIVER_HARD = 0x07;
inline constexpr uint16_t DRIVER_SENSE = 0x08;
}  // namespace sg

// Host adapter status for transport failures that ASPI has no code for; the drive layer
// reads it as an unknown error.
inline constexpr uint8_t HASTAT_SG_UNLISTED = 0xFF;

// Fills the results of `out` (srbStatus, haStat, targStat, sense, transferred) from one
// SG_IO call: its return value, the errno it left, and the header the kernel filled in.
// Precedence: a failed call, then the host byte, then the driver byte, then the SCSI status.
// The sense bytes the kernel wrote (from h.sbp) are copied whatever the outcome; data counts
// as transferred only for a command that succeeded (GOOD status, or RECOVERED ERROR).
void MapSgResult(int ioctlResult, int err, const sg_io_hdr_t& h, ScsiCommand& out);

// The results of a request that never reached the device, by the errno that stopped it.
void MapSgError(int err, ScsiCommand& out);

}  // namespace aspi
