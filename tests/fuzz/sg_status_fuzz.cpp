// libFuzzer target: any outcome of one SG_IO call (its result, errno, the header's status
// fields, the sense bytes the kernel wrote) mapped onto the results of an execute request, as
// the ASPI layer hands them on after its sense rule.
// The request must end in a status the drive layer knows, a failure must never read as
// success, no data may come back from a failed command, and the sense copied must stay
// inside both the kernel's sense buffer and the request's.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sg/sg_status.h"

namespace {

using namespace aspi;

// A byte the caller's sense area held before the call; none of it may survive.
constexpr uint8_t kStale = 0xA5;

bool Contains(std::initializer_list<uint8_t> known, uint8_t value) {
  for (const uint8_t k : known)
    if (k == value) return true;
  return false;
}

bool KnownSrbStatus(uint8_t s) {
  return Contains(
      {SS_COMP, SS_ABORTED, SS_ABORT_FAIL, SS_ERR, SS_INVALID_CMD, SS_INVALID_HA, SS_NO_DEVICE,
       SS_INVALID_SRB, SS_BUFFER_ALIGN, SS_ASPI_IS_BUSY, SS_BUFFER_TO_BIG},
      s);
}

bool KnownHaStat(uint8_t s) {
  return Contains(
      {HASTAT_OK, HASTAT_TIMEOUT, HASTAT_COMMAND_TIMEOUT, HASTAT_MESSAGE_REJECT, HASTAT_BUS_RESET,
       HASTAT_PARITY_ERROR, HASTAT_REQUEST_SENSE_FAILED, HASTAT_SEL_TO, HASTAT_DO_DU,
       HASTAT_BUS_FREE, HASTAT_PHASE_ERR, HASTAT_SG_UNLISTED},
      s);
}

// How the drive layer reads a request: SS_COMP, or a check condition (target status GOOD or
// CHECK CONDITION) that brought no sense data or fixed-format sense saying RECOVERED ERROR.
bool ReadsAsSuccess(const ScsiCommand& c) {
  if (c.srbStatus == SS_COMP) return true;
  const bool checkCondition = c.srbStatus == SS_ERR && c.haStat == HASTAT_OK &&
                              (c.targStat == STATUS_GOOD || c.targStat == STATUS_CHKCOND);
  return checkCondition &&
         (c.sense[0] == 0 || ((c.sense[0] & 0x7E) == 0x70 && (c.sense[2] & 0x0F) == 0x01));
}

// What the kernel reported: the call went through, the path and driver are fine, and the
// device answered GOOD without sense, or with sense saying RECOVERED ERROR.
bool KernelSaysSuccess(int ioctlResult, const sg_io_hdr_t& h) {
  if (ioctlResult < 0 || h.host_status != sg::DID_OK) return false;
  const unsigned driver = h.driver_status & sg::DRIVER_MASK;
  if (driver != sg::DRIVER_OK && driver != sg::DRIVER_SENSE) return false;
  const unsigned full = h.status != 0 ? h.status : static_cast<unsigned>(h.masked_status) << 1;
  const unsigned status = full & 0x7E;
  if (status == STATUS_GOOD && driver == sg::DRIVER_OK) return true;
  if (status != STATUS_GOOD && status != STATUS_CHKCOND) return false;
  const std::size_t written = std::min<std::size_t>({h.sb_len_wr, h.mx_sb_len, kSenseLength});
  return h.sbp != nullptr && written > 2 && (h.sbp[0] & 0x7E) == 0x70 && (h.sbp[2] & 0x0F) == 0x01;
}

int Errno(FuzzedDataProvider& in) {
  constexpr int kMapped[] = {ENODEV, ENXIO,  ENOENT, ENOMEM, EOVERFLOW, EINVAL,
                             EPERM,  EACCES, EBUSY,  EIO,    EINTR,     EFAULT};
  return in.ConsumeBool() ? in.PickValueInArray(kMapped) : in.ConsumeIntegral<int>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int ioctlResult = in.ConsumeBool() ? 0 : -1;
  const int err = Errno(in);
  const bool withSenseBuffer = in.ConsumeBool();

  sg_io_hdr_t h{};
  h.status = in.ConsumeIntegral<uint8_t>();
  h.masked_status = in.ConsumeIntegral<uint8_t>();
  h.host_status = in.ConsumeIntegral<uint16_t>();
  h.driver_status = in.ConsumeIntegral<uint16_t>();
  h.resid = in.ConsumeIntegral<int>();
  h.dxfer_len = in.ConsumeIntegral<unsigned int>();
  h.mx_sb_len = in.ConsumeIntegral<uint8_t>();
  h.sb_len_wr = in.ConsumeIntegral<uint8_t>();
  // Exactly as large as the header says, so a read past it is an ASan report.
  const auto senseBuffer = std::make_unique<uint8_t[]>(h.mx_sb_len);
  const std::vector<uint8_t> senseBytes = in.ConsumeBytes<uint8_t>(h.mx_sb_len);
  std::copy(senseBytes.begin(), senseBytes.end(), senseBuffer.get());
  h.sbp = withSenseBuffer ? senseBuffer.get() : nullptr;

  ScsiCommand out;
  std::memset(out.sense, kStale, sizeof out.sense);
  out.transferred = 0xDEADBEEF;
  MapSgResult(ioctlResult, err, h, out);
  ApplySenseRule(out);

  if (!KnownSrbStatus(out.srbStatus) || !KnownHaStat(out.haStat)) __builtin_trap();
  // Bits 0 and 7 of the SCSI status are reserved.
  if (out.targStat & 0x81) __builtin_trap();
  if (out.srbStatus == SS_COMP && (out.haStat != HASTAT_OK || out.targStat != STATUS_GOOD))
    __builtin_trap();
  // A failure never reads as success, whatever sense came with it.
  if (ReadsAsSuccess(out) && !KernelSaysSuccess(ioctlResult, h)) __builtin_trap();

  if (out.transferred > h.dxfer_len) __builtin_trap();
  if (out.transferred > 0 && !ReadsAsSuccess(out)) __builtin_trap();

  // The sense: what the kernel wrote, cut to its buffer and to the request's, zeros after.
  std::size_t copied = 0;
  if (ioctlResult >= 0 && h.sbp != nullptr)
    copied = std::min<std::size_t>({h.sb_len_wr, h.mx_sb_len, kSenseLength});
  if (!std::equal(out.sense, out.sense + copied, senseBuffer.get())) __builtin_trap();
  for (std::size_t i = copied; i < sizeof out.sense; ++i)
    if (out.sense[i] != 0) __builtin_trap();
  return 0;
}
