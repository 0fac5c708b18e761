#include "platform/sg/sg_status.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace aspi {
namespace {

void SetOutcome(ScsiCommand& out, uint8_t srbStatus, uint8_t haStat, uint8_t targStat) {
  out.srbStatus = srbStatus;
  out.haStat = haStat;
  out.targStat = targStat;
}

// Bytes the device really returned: the residual says how much of the buffer stayed unused.
// Only a command that succeeded returns data. Whatever the outcome, the sg driver copies its
// whole buffer back with a residual of 0, so after a failure through /dev/sgN the caller's
// buffer would hold the bytes of an earlier command.
uint32_t Transferred(const sg_io_hdr_t& h) {
  if (h.resid <= 0) return h.dxfer_len;
  const auto unused = static_cast<unsigned int>(h.resid);
  return unused >= h.dxfer_len ? 0 : h.dxfer_len - unused;
}

// Fixed-format sense (response code 70h or 71h) with the key RECOVERED ERROR: the command
// succeeded after the drive's own retries, and its data is good.
bool IsRecoveredError(const uint8_t* sense) {
  constexpr uint8_t kRecoveredError = 0x01;
  return (sense[0] & 0x7E) == 0x70 && (sense[2] & 0x0F) == kRecoveredError;
}

void CopySense(const sg_io_hdr_t& h, ScsiCommand& out) {
  std::memset(out.sense, 0, sizeof out.sense);
  if (h.sbp == nullptr) return;
  const std::size_t length = std::min<std::size_t>({h.sb_len_wr, h.mx_sb_len, kSenseLength});
  std::memcpy(out.sense, h.sbp, length);
}

// False when the host byte reports a failure; the outcome is then set.
bool MapHostStatus(uint16_t hostStatus, ScsiCommand& out) {
  switch (hostStatus) {
    case sg::DID_OK: return true;
    case sg::DID_NO_CONNECT:
    case sg::DID_BAD_TARGET: SetOutcome(out, SS_NO_DEVICE, HASTAT_OK, STATUS_GOOD); return false;
    case sg::DID_TIME_OUT:
      SetOutcome(out, SS_ERR, HASTAT_COMMAND_TIMEOUT, STATUS_GOOD);
      return false;
    case sg::DID_ABORT: SetOutcome(out, SS_ABORTED, HASTAT_OK, STATUS_GOOD); return false;
    case sg::DID_PARITY: SetOutcome(out, SS_ERR, HASTAT_PARITY_ERROR, STATUS_GOOD); return false;
    case sg::DID_RESET: SetOutcome(out, SS_ERR, HASTAT_BUS_RESET, STATUS_GOOD); return false;
    // Conditions the kernel would retry itself: the caller sees a busy target and may retry.
    case sg::DID_BUS_BUSY:
    case sg::DID_SOFT_ERROR:
    case sg::DID_IMM_RETRY:
    case sg::DID_REQUEUE: SetOutcome(out, SS_ERR, HASTAT_OK, STATUS_BUSY); return false;
    // The path to the device is gone, as when a selection times out.
    case sg::DID_TRANSPORT_DISRUPTED:
    case sg::DID_TRANSPORT_FAILFAST:
      SetOutcome(out, SS_ERR, HASTAT_SEL_TO, STATUS_GOOD);
      return false;
    default: SetOutcome(out, SS_ERR, HASTAT_SG_UNLISTED, STATUS_GOOD); return false;
  }
}

// False when the driver byte reports a failure; the outcome is then set. DRIVER_SENSE is no
// failure of its own: it only says that sense data came back.
bool MapDriverStatus(uint16_t driverStatus, ScsiCommand& out) {
  switch (driverStatus & sg::DRIVER_MASK) {
    case sg::DRIVER_OK:
    case sg::DRIVER_SENSE: return true;
    case sg::DRIVER_TIMEOUT:
      SetOutcome(out, SS_ERR, HASTAT_COMMAND_TIMEOUT, STATUS_GOOD);
      return false;
    default: SetOutcome(out, SS_ERR, HASTAT_SG_UNLISTED, STATUS_GOOD); return false;
  }
}

// The SCSI status byte. Kernels fill both `status` (the full byte) and `masked_status` (the
// byte shifted right by one); a driver that leaves `status` zero still sets the masked form.
// Bits 0 and 7 are reserved (vendor-specific on old drives) and are not part of the status.
uint8_t ScsiStatus(const sg_io_hdr_t& h) {
  const unsigned full = h.status != 0 ? h.status : static_cast<unsigned>(h.masked_status) << 1;
  return static_cast<uint8_t>(full & 0x7E);
}

}  // namespace

void MapSgError(int err, ScsiCommand& out) {
  out.transferred = 0;
  std::memset(out.sense, 0, sizeof out.sense);
  switch (err) {
    case ENODEV:
    case ENXIO:
    case ENOENT: SetOutcome(out, SS_NO_DEVICE, HASTAT_OK, STATUS_GOOD); break;
    case ENOMEM:
    case EOVERFLOW: SetOutcome(out, SS_BUFFER_TO_BIG, HASTAT_OK, STATUS_GOOD); break;
    case EINVAL: SetOutcome(out, SS_INVALID_SRB, HASTAT_OK, STATUS_GOOD); break;
    // The kernel refuses this command on this node: a read-only node may not lock the medium,
    // and some commands pass a block node only for root.
    case EPERM:
    case EACCES: SetOutcome(out, SS_INVALID_CMD, HASTAT_OK, STATUS_GOOD); break;
    case EBUSY: SetOutcome(out, SS_ASPI_IS_BUSY, HASTAT_OK, STATUS_GOOD); break;
    default: SetOutcome(out, SS_ERR, HASTAT_SG_UNLISTED, STATUS_GOOD); break;
  }
}

void MapSgResult(int ioctlResult, int err, const sg_io_hdr_t& h, ScsiCommand& out) {
  if (ioctlResult < 0) {
    MapSgError(err, out);
    return;
  }
  out.transferred = 0;
  CopySense(h, out);
  if (!MapHostStatus(h.host_status, out) || !MapDriverStatus(h.driver_status, out)) return;
  uint8_t status = ScsiStatus(h);
  // Sense data reported with a GOOD status still describes a condition to be decoded.
  if (status == STATUS_GOOD && (h.driver_status & sg::DRIVER_MASK) == sg::DRIVER_SENSE) {
    status = STATUS_CHKCOND;
  }
  SetOutcome(out, status == STATUS_GOOD ? SS_COMP : SS_ERR, HASTAT_OK, status);
  if (status == STATUS_GOOD || (status == STATUS_CHKCOND && IsRecoveredError(out.sense)))
    out.transferred = Transferred(h);
}

}  // namespace aspi
