/*
 * Turns a ScsiCommand into an SG_IO request on the node of the drive it addresses. Execute finds
 * the drive, has the header built around its own sense buffer, issues the ioctl and leaves the
 * outcome to MapSgResult. An address with no drive is answered as ENODEV without a kernel call.
 */
#include "platform/sg/sg_linux.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/sg/sg_status.h"

namespace aspi {
namespace {

// Long enough for a drive that spins up a disc, reads through damage or moves its tray.
constexpr unsigned int kKernelTimeoutMs = 120000;

sg_io_hdr_t MakeRequest(ScsiCommand& command, uint8_t* sense) {
  sg_io_hdr_t h{};
  h.interface_id = 'S';
  const bool dataIn = command.dataIn && command.dataLength > 0;
  // Without dataIn, or with length 0, the request has no data phase and a null buffer.
  h.dxfer_direction = dataIn ? SG_DXFER_FROM_DEV : SG_DXFER_NONE;
  h.dxfer_len = dataIn ? command.dataLength : 0;
  h.dxferp = dataIn ? command.data : nullptr;
  h.cmdp = command.cdb;
  // Caps the length at the array, so the kernel cannot read beyond cdb.
  h.cmd_len = std::min<uint8_t>(command.cdbLength, sizeof command.cdb);
  h.sbp = sense;
  h.mx_sb_len = kSenseLength;
  h.timeout = kKernelTimeoutMs;
  return h;
}

}  // namespace

SgHostAdapter::SgHostAdapter(AdapterIdentity identity, std::vector<SgDrive> drives)
    : identity_(std::move(identity)), drives_(std::move(drives)) {}

const SgDrive* SgHostAdapter::Find(uint8_t target, uint8_t lun) const {
  const auto found = std::find_if(drives_.begin(), drives_.end(), [&](const SgDrive& drive) {
    return drive.target == target && drive.lun == lun;
  });
  return found == drives_.end() ? nullptr : &*found;
}

int SgHostAdapter::DeviceType(uint8_t target, uint8_t lun) const {
  return Find(target, lun) ? int{DTYPE_CDROM} : kNoDevice;
}

void SgHostAdapter::Execute(ScsiCommand& command) {
  const SgDrive* drive = Find(command.target, command.lun);
  if (!drive) {
    MapSgError(ENODEV, command);
    return;
  }
  uint8_t sense[kSenseAreaSize] = {};
  sg_io_hdr_t h = MakeRequest(command, sense);
  int result = 0;
  do {
    result = ::ioctl(drive->node.fd(), SG_IO, &h);
  } while (result < 0 && errno == EINTR);
  // errno is meaningful only after a failed call and may be stale otherwise, so 0 is passed.
  MapSgResult(result, result < 0 ? errno : 0, h, command);
}

}  // namespace aspi
