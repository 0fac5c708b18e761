// A command that fails hands back no data, whichever transport runs it, so the caller's buffer
// keeps the zeros the drive layer put there. Through /dev/sgN the kernel copies the sg driver's
// whole buffer back after a failure with a residual of 0: the bytes of an earlier command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/emulated/emulated_drive.h"
#include "platform/scsi/byte_order.h"
#include "platform/sg/sg_status.h"
#include "tests/support/disc_image.h"

using namespace aspi;
using namespace emulated;
using namespace scsi;

namespace {

constexpr unsigned int kBufferBytes = 2352;

std::vector<uint8_t> FixedSense(uint8_t key, uint8_t asc) {
  std::vector<uint8_t> sense(18, 0);
  sense[0] = 0x70;
  sense[2] = key;
  sense[7] = 10;
  sense[12] = asc;
  return sense;
}

struct SgCase {
  const char* name;
  uint16_t host;
  uint16_t driver;
  uint8_t status;
  std::vector<uint8_t> sense;
  int resid;
  uint32_t transferred;
};

TEST(SgFailedCommandTest, OnlyACommandThatSucceededReturnsData) {
  const std::vector<uint8_t> descriptorRecovered = {0x72, 0x01, 0x17, 0x00, 0, 0, 0, 0};
  const SgCase cases[] = {
      {"good", sg::DID_OK, sg::DRIVER_OK, STATUS_GOOD, {}, 0, kBufferBytes},
      {"good, short reply", sg::DID_OK, sg::DRIVER_OK, STATUS_GOOD, {}, 2332, 20},
      {"illegal request", sg::DID_OK, sg::DRIVER_SENSE, STATUS_CHKCOND, FixedSense(0x05, 0x20), 0,
       0},
      {"medium error after part of the data", sg::DID_OK, sg::DRIVER_SENSE, STATUS_CHKCOND,
       FixedSense(0x03, 0x11), 1000, 0},
      {"sense with a good status", sg::DID_OK, sg::DRIVER_SENSE, STATUS_GOOD,
       FixedSense(0x02, 0x3A), 0, 0},
      {"recovered error", sg::DID_OK, sg::DRIVER_SENSE, STATUS_CHKCOND, FixedSense(0x01, 0x17), 0,
       kBufferBytes},
      {"recovered error, short reply", sg::DID_OK, sg::DRIVER_SENSE, STATUS_CHKCOND,
       FixedSense(0x01, 0x17), 352, 2000},
      // The drive layer decodes fixed-format sense only; to it this is an unknown failure.
      {"recovered error in descriptor format", sg::DID_OK, sg::DRIVER_SENSE, STATUS_CHKCOND,
       descriptorRecovered, 0, 0},
      {"busy", sg::DID_OK, sg::DRIVER_OK, STATUS_BUSY, {}, 0, 0},
      {"host time-out", sg::DID_TIME_OUT, sg::DRIVER_OK, STATUS_GOOD, {}, 0, 0},
      {"driver time-out", sg::DID_OK, sg::DRIVER_TIMEOUT, STATUS_GOOD, {}, 0, 0},
  };
  for (const SgCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> sense = c.sense;
    sg_io_hdr_t h{};
    h.interface_id = 'S';
    h.host_status = c.host;
    h.driver_status = c.driver;
    h.status = c.status;
    h.masked_status = static_cast<uint8_t>(c.status >> 1);
    h.dxfer_len = kBufferBytes;
    h.resid = c.resid;
    h.sbp = sense.data();
    h.sb_len_wr = static_cast<unsigned char>(sense.size());
    h.mx_sb_len = kSenseLength;
    ScsiCommand out;
    out.transferred = 0x77777777;
    MapSgResult(0, 0, h, out);
    EXPECT_EQ(out.transferred, c.transferred);
  }
}

// An image whose file lost its end after it was loaded, as on a removed USB stick: the read
// fails part-way and none of the frames read before the failure are handed back.
TEST(EmulatedFailedCommandTest, AReadThatFailsPartWayReturnsNoData) {
  const TestDiscImage disc({{false, 100}});
  EmulatedHostAdapter adapter({disc.cuePath()});
  std::filesystem::resize_file(disc.binPath(), 50 * kFrameBytes);

  std::vector<uint8_t> buffer(16 * kFrameBytes);
  auto readCd = [&](int32_t lba) {
    ScsiCommand command;
    const uint8_t cdb[12] = {0xBE, 0, 0, 0, 0, 0, 0, 0, 16, 0x18, 0, 0};
    std::copy(std::begin(cdb), std::end(cdb), command.cdb);
    PutBigEndian32(&command.cdb[2], static_cast<uint32_t>(lba));
    command.cdbLength = 12;
    command.dataIn = true;
    command.data = buffer.data();
    command.dataLength = static_cast<uint32_t>(buffer.size());
    adapter.Execute(command);
    return command;
  };
  readCd(0);  // takes the UNIT ATTENTION of the loaded disc
  const ScsiCommand whole = readCd(0);
  EXPECT_EQ(whole.srbStatus, SS_COMP);
  EXPECT_EQ(whole.transferred, buffer.size());

  const ScsiCommand cut = readCd(40);
  EXPECT_EQ(cut.srbStatus, SS_ERR);
  EXPECT_EQ(cut.sense[2], 0x03) << "MEDIUM ERROR";
  EXPECT_EQ(cut.transferred, 0u);
}

}  // namespace
