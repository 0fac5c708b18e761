// How the outcome of an SG_IO call becomes the status fields of an ASPI execute request, and
// which TASPIError the drive layer then reads from them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cdrom/aspi_device.h"
#include "platform/sg/sg_status.h"

using namespace aspi;

namespace {

// Host status for failures that have no closer ASPI code. The drive layer reads it as Err_Unknown
// in each case below.
constexpr uint8_t kUnlisted = HASTAT_SG_UNLISTED;

// What the kernel reported besides the call's own result.
struct Reply {
  // The defaults describe a command that succeeded, so a case needs to name only what went wrong.
  uint16_t host = sg::DID_OK;
  uint16_t driver = sg::DRIVER_OK;
  uint8_t status = STATUS_GOOD;  // the full status byte
  uint8_t masked = 0;            // the status byte shifted right by one
};

// A reply whose two status fields agree, as current kernels fill them.
Reply WithStatus(uint8_t status, uint16_t driver = sg::DRIVER_OK) {
  // The shift drops the lowest bit: a check condition, 0x02, gives a masked status of 1.
  return Reply{sg::DID_OK, driver, status, static_cast<uint8_t>(status >> 1)};
}

// Leaves the driver and SCSI status good, so only the host byte can cause the result.
Reply WithHost(uint16_t host) {
  return Reply{host, sg::DRIVER_OK, STATUS_GOOD, 0};
}

sg_io_hdr_t Header(const Reply& reply) {
  // Zeroed, so there is no sense buffer, no sense length and no transfer until a test fills them
  // in.
  sg_io_hdr_t h{};
  h.interface_id = 'S';
  h.host_status = reply.host;
  h.driver_status = reply.driver;
  h.status = reply.status;
  h.masked_status = reply.masked;
  // The mapping copies no more sense than this allows, so it is set even where no sense is
  // attached yet.
  h.mx_sb_len = kSenseLength;
  return h;
}

// Results preset to values no mapping produces, so every field must be written.
ScsiCommand Stale() {
  ScsiCommand out;
  out.srbStatus = 0x77;
  out.haStat = 0x77;
  out.targStat = 0x77;
  std::memset(out.sense, 0xEE, sizeof out.sense);
  out.transferred = 0x77777777;
  return out;
}

// Works for a case struct with a name member. GoogleTest needs these names to be unique within a
// suite and free of spaces and punctuation.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class SgStatusTest : public ::testing::Test {
 protected:
  // The drive object asks the layer for its adapters; none are needed here.
  static void SetUpTestSuite() { InstallHostAdapters({}); }

  // What the drive layer reads once the ASPI layer has applied its sense rule.
  static TASPIError ReadsAs(ScsiCommand out) {
    ApplySenseRule(out);
    TASPIDevice device;
    device.TranslateStatus(out.srbStatus, out.haStat, out.targStat);
    return device.FLastError;
  }
};

// Holds two levels of expectation: srb, ha and targ are what MapSgResult itself must write, reads
// is the error the drive layer derives from them.
struct MappingCase {
  const char* name;
  Reply reply;
  uint8_t srb, ha, targ;
  TASPIError reads;
  bool withSense = false;  // fixed-format sense, NOT READY, came back with the reply
};

class HeaderMappingTest : public SgStatusTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(HeaderMappingTest, MapsOntoTheRequestStatus) {
  const MappingCase& c = GetParam();
  // The key is in byte 2. Byte 7 announces 10 further bytes after the first 8, which makes the 18
  // given here.
  std::vector<uint8_t> sense = {0x70, 0, 0x02, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x3A, 0, 0, 0, 0, 0};
  sg_io_hdr_t h = Header(c.reply);
  // Without this the header keeps a null buffer and a length of zero, which is how the cases with
  // a sense flag but no sense arise.
  if (c.withSense) {
    h.sbp = sense.data();
    h.sb_len_wr = static_cast<unsigned char>(sense.size());
  }
  ScsiCommand out = Stale();
  // The two zeros are the call's result and errno. The call itself succeeded, so the header
  // decides the outcome.
  MapSgResult(0, 0, h, out);
  EXPECT_EQ(out.srbStatus, c.srb);
  EXPECT_EQ(out.haStat, c.ha);
  EXPECT_EQ(out.targStat, c.targ);
  EXPECT_EQ(ReadsAs(out), c.reads) << ASPIErrorText[ReadsAs(out)];
}

// Soft error, immediate retry and requeue come out as a busy target with a good host status, as a
// busy bus does, while the two transport codes read as a selection timeout. In the last row the
// check condition and sense flag are ignored because the host byte already reports an error, so
// the target status expected is 0.
const MappingCase kHostCases[] = {
    {"DidOk", WithHost(sg::DID_OK), SS_COMP, HASTAT_OK, STATUS_GOOD, Err_None},
    {"DidNoConnect", WithHost(sg::DID_NO_CONNECT), SS_NO_DEVICE, HASTAT_OK, 0, Err_NoDevice},
    {"DidBusBusy", WithHost(sg::DID_BUS_BUSY), SS_ERR, HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
    {"DidTimeOut", WithHost(sg::DID_TIME_OUT), SS_ERR, HASTAT_COMMAND_TIMEOUT, 0, Err_SrbTimeout},
    {"DidBadTarget", WithHost(sg::DID_BAD_TARGET), SS_NO_DEVICE, HASTAT_OK, 0, Err_NoDevice},
    {"DidAbort", WithHost(sg::DID_ABORT), SS_ABORTED, HASTAT_OK, 0, Err_Aborted},
    {"DidParity", WithHost(sg::DID_PARITY), SS_ERR, HASTAT_PARITY_ERROR, 0, Err_ParityError},
    {"DidError", WithHost(sg::DID_ERROR), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidReset", WithHost(sg::DID_RESET), SS_ERR, HASTAT_BUS_RESET, 0, Err_BusReset},
    {"DidBadIntr", WithHost(sg::DID_BAD_INTR), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidPassthrough", WithHost(sg::DID_PASSTHROUGH), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidSoftError", WithHost(sg::DID_SOFT_ERROR), SS_ERR, HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
    {"DidImmRetry", WithHost(sg::DID_IMM_RETRY), SS_ERR, HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
    {"DidRequeue", WithHost(sg::DID_REQUEUE), SS_ERR, HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
    {"DidTransportDisrupted", WithHost(sg::DID_TRANSPORT_DISRUPTED), SS_ERR, HASTAT_SEL_TO, 0,
     Err_SelectionTimeout},
    {"DidTransportFailfast", WithHost(sg::DID_TRANSPORT_FAILFAST), SS_ERR, HASTAT_SEL_TO, 0,
     Err_SelectionTimeout},
    {"DidTargetFailure", WithHost(sg::DID_TARGET_FAILURE), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidNexusFailure", WithHost(sg::DID_NEXUS_FAILURE), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidAllocFailure", WithHost(sg::DID_ALLOC_FAILURE), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DidMediumError", WithHost(sg::DID_MEDIUM_ERROR), SS_ERR, kUnlisted, 0, Err_Unknown},
    // The host byte decides before the SCSI status does.
    {"DidErrorWithCheckCondition", Reply{sg::DID_ERROR, sg::DRIVER_SENSE, STATUS_CHKCOND, 1},
     SS_ERR, kUnlisted, 0, Err_Unknown},
};
INSTANTIATE_TEST_SUITE_P(HostStatus, HeaderMappingTest, ::testing::ValuesIn(kHostCases),
                         CaseName<MappingCase>);

// The rows fix an order of precedence. A driver timeout wins over a check condition, and it is
// recognised by the low nibble alone, so 0x10 added to it changes nothing. The sense flag turns
// even a good status into a check condition. When only the masked status is filled in, it is
// shifted back: 4 becomes 8, busy. From the full status only the top and bottom bits are dropped,
// so 0x89 gives 0x08, while 0x40 must get through unchanged.
const MappingCase kStatusCases[] = {
    {"DriverTimeout", WithStatus(STATUS_GOOD, sg::DRIVER_TIMEOUT), SS_ERR, HASTAT_COMMAND_TIMEOUT,
     0, Err_SrbTimeout},
    // Older kernels add a suggestion in the high nibble of the driver byte.
    {"DriverTimeoutWithSuggestion", WithStatus(STATUS_GOOD, 0x10 | sg::DRIVER_TIMEOUT), SS_ERR,
     HASTAT_COMMAND_TIMEOUT, 0, Err_SrbTimeout},
    {"DriverTimeoutBeforeCheckCondition", WithStatus(STATUS_CHKCOND, sg::DRIVER_TIMEOUT), SS_ERR,
     HASTAT_COMMAND_TIMEOUT, 0, Err_SrbTimeout},
    {"DriverError", WithStatus(STATUS_GOOD, sg::DRIVER_ERROR), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DriverBusy", WithStatus(STATUS_GOOD, sg::DRIVER_BUSY), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"DriverHard", WithStatus(STATUS_GOOD, sg::DRIVER_HARD), SS_ERR, kUnlisted, 0, Err_Unknown},
    {"CheckConditionWithSense", WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE), SS_ERR, HASTAT_OK,
     STATUS_CHKCOND, Err_CheckCondition, true},
    {"CheckConditionWithoutDriverByte", WithStatus(STATUS_CHKCOND), SS_ERR, HASTAT_OK,
     STATUS_CHKCOND, Err_CheckCondition, true},
    {"SenseWithGoodStatus", WithStatus(STATUS_GOOD, sg::DRIVER_SENSE), SS_ERR, HASTAT_OK,
     STATUS_CHKCOND, Err_CheckCondition, true},
    // A check condition without sense is reported as it came; the layer's sense rule makes it
    // the failed request sense.
    {"CheckConditionWithoutSense", WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE), SS_ERR, HASTAT_OK,
     STATUS_CHKCOND, Err_RequestSenseFailed},
    {"SenseFlagWithoutSense", WithStatus(STATUS_GOOD, sg::DRIVER_SENSE), SS_ERR, HASTAT_OK,
     STATUS_CHKCOND, Err_RequestSenseFailed},
    {"Busy", WithStatus(STATUS_BUSY), SS_ERR, HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
    {"ReservationConflict", WithStatus(STATUS_RESCONF), SS_ERR, HASTAT_OK, STATUS_RESCONF,
     Err_TargetReservationConflict},
    {"TaskSetFull", WithStatus(STATUS_QUEUE_FULL), SS_ERR, HASTAT_OK, STATUS_QUEUE_FULL,
     Err_TargetQueueFull},
    {"TaskAbortedPassedAsIs", WithStatus(0x40), SS_ERR, HASTAT_OK, 0x40, Err_Unknown},
    {"CommandTerminatedPassedAsIs", WithStatus(0x22), SS_ERR, HASTAT_OK, 0x22, Err_Unknown},
    // Only one of the two status conventions filled in.
    {"MaskedStatusOnly", Reply{sg::DID_OK, sg::DRIVER_OK, 0, STATUS_BUSY >> 1}, SS_ERR, HASTAT_OK,
     STATUS_BUSY, Err_TargetBusy},
    {"FullStatusOnly", Reply{sg::DID_OK, sg::DRIVER_OK, STATUS_RESCONF, 0}, SS_ERR, HASTAT_OK,
     STATUS_RESCONF, Err_TargetReservationConflict},
    {"VendorBitsIgnored", Reply{sg::DID_OK, sg::DRIVER_OK, 0x80 | STATUS_BUSY | 0x01, 0}, SS_ERR,
     HASTAT_OK, STATUS_BUSY, Err_TargetBusy},
};
// The second set of cases for the same test body; the prefix keeps its names apart from those
// under HostStatus.
INSTANTIATE_TEST_SUITE_P(DriverAndScsiStatus, HeaderMappingTest, ::testing::ValuesIn(kStatusCases),
                         CaseName<MappingCase>);

// Has no target status because a failed call is expected to leave STATUS_GOOD whatever the errno.
struct ErrnoCase {
  const char* name;
  int err;
  uint8_t srb, ha;
  TASPIError reads;
};

class FailedCallTest : public SgStatusTest, public ::testing::WithParamInterface<ErrnoCase> {};

// The header of a failed call is not looked at, however much it seems to say.
TEST_P(FailedCallTest, MapsTheErrno) {
  const ErrnoCase& c = GetParam();
  uint8_t sense[kSenseLength];
  std::memset(sense, 0x70, sizeof sense);
  // Each field set here would leave a trace if the mapping used it: a check condition as target
  // status, nonzero sense bytes, and 2352 bytes transferred, since the residual is zero.
  sg_io_hdr_t h = Header(WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE));
  h.sbp = sense;
  h.sb_len_wr = 18;
  h.dxfer_len = 2352;
  ScsiCommand out = Stale();
  MapSgResult(-1, c.err, h, out);
  EXPECT_EQ(out.srbStatus, c.srb);
  EXPECT_EQ(out.haStat, c.ha);
  EXPECT_EQ(out.targStat, STATUS_GOOD);
  EXPECT_EQ(out.transferred, 0u);
  // Compares the whole area, so bytes left at the 0xEE from Stale would show as well.
  EXPECT_EQ(std::vector<uint8_t>(out.sense, out.sense + kSenseAreaSize),
            std::vector<uint8_t>(kSenseAreaSize, 0));
  EXPECT_EQ(ReadsAs(out), c.reads) << ASPIErrorText[ReadsAs(out)];
}

// Three errnos mean that the device is gone, and both ENOMEM and EOVERFLOW are blamed on the
// buffer size. Missing permission becomes an invalid command, and EBUSY a busy ASPI layer, which
// is distinct from a busy target. The last three have no counterpart and end as unlisted.
INSTANTIATE_TEST_SUITE_P(
    Errno, FailedCallTest,
    ::testing::Values(ErrnoCase{"ENODEV", ENODEV, SS_NO_DEVICE, HASTAT_OK, Err_NoDevice},
                      ErrnoCase{"ENXIO", ENXIO, SS_NO_DEVICE, HASTAT_OK, Err_NoDevice},
                      ErrnoCase{"ENOENT", ENOENT, SS_NO_DEVICE, HASTAT_OK, Err_NoDevice},
                      ErrnoCase{"ENOMEM", ENOMEM, SS_BUFFER_TO_BIG, HASTAT_OK, Err_BufferTooBig},
                      ErrnoCase{"EOVERFLOW", EOVERFLOW, SS_BUFFER_TO_BIG, HASTAT_OK,
                                Err_BufferTooBig},
                      ErrnoCase{"EINVAL", EINVAL, SS_INVALID_SRB, HASTAT_OK, Err_InvalidSrb},
                      ErrnoCase{"EPERM", EPERM, SS_INVALID_CMD, HASTAT_OK, Err_InvalidRequest},
                      ErrnoCase{"EACCES", EACCES, SS_INVALID_CMD, HASTAT_OK, Err_InvalidRequest},
                      ErrnoCase{"EBUSY", EBUSY, SS_ASPI_IS_BUSY, HASTAT_OK, Err_AspiIsBusy},
                      ErrnoCase{"EIO", EIO, SS_ERR, kUnlisted, Err_Unknown},
                      ErrnoCase{"EFAULT", EFAULT, SS_ERR, kUnlisted, Err_Unknown},
                      ErrnoCase{"ENOTTY", ENOTTY, SS_ERR, kUnlisted, Err_Unknown}),
    CaseName<ErrnoCase>);

TEST_F(SgStatusTest, TransferredIsTheBufferLessTheResidual) {
  struct Case {
    unsigned int dxferLen;
    int resid;
    uint32_t transferred;
  };
  // 804 bytes with 780 left over gives 24. A residual larger than the buffer gives 0, where plain
  // unsigned subtraction would wrap to a huge count, and a negative one gives the full 2352, not
  // 2356.
  const Case cases[] = {{2352, 0, 2352}, {804, 780, 24},   {2352, 2352, 0},
                        {2352, 5000, 0}, {2352, -4, 2352}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dxferLen << " bytes, residual " << c.resid);
    sg_io_hdr_t h = Header(WithStatus(STATUS_GOOD));
    h.dxfer_len = c.dxferLen;
    h.resid = c.resid;
    ScsiCommand out = Stale();
    MapSgResult(0, 0, h, out);
    EXPECT_EQ(out.transferred, c.transferred);
  }
}

// READ TOC asks for more than most discs have: a short reply is a success, not an underrun.
TEST_F(SgStatusTest, ShortTransferWithGoodStatusIsSuccess) {
  sg_io_hdr_t h = Header(WithStatus(STATUS_GOOD));
  h.dxfer_len = 804;
  // 784 of the 804 bytes did not arrive, which leaves the 20 expected below.
  h.resid = 784;
  ScsiCommand out = Stale();
  MapSgResult(0, 0, h, out);
  EXPECT_EQ(out.srbStatus, SS_COMP);
  EXPECT_EQ(out.haStat, HASTAT_OK);
  EXPECT_EQ(out.transferred, 20u);
  EXPECT_EQ(ReadsAs(out), Err_None);
}

// Sense left over from the drive's retries does not make a busy target's data good.
TEST_F(SgStatusTest, BusyWithRecoveredSenseReturnsNoData) {
  std::vector<uint8_t> sense = {0x70, 0, 0x01, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x17, 0, 0, 0, 0, 0};
  // The driver byte flags sense, yet the target status stays busy; only with a good status does
  // that flag produce a check condition.
  sg_io_hdr_t h = Header(WithStatus(STATUS_BUSY, sg::DRIVER_SENSE));
  h.sbp = sense.data();
  h.sb_len_wr = static_cast<unsigned char>(sense.size());
  // The residual stays zero, so subtraction alone would report all 2352 bytes. The zero expected
  // below has to come from the busy status.
  h.dxfer_len = 2352;
  ScsiCommand out = Stale();
  MapSgResult(0, 0, h, out);
  EXPECT_EQ(ReadsAs(out), Err_TargetBusy);
  EXPECT_EQ(out.transferred, 0u);
}

// Sense bytes as the kernel wrote them, zeros after them.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& written) {
  std::vector<uint8_t> expected(kSenseAreaSize, 0);
  // The copy does not check for room, so the bytes given must not exceed kSenseAreaSize.
  std::copy(written.begin(), written.end(), expected.begin());
  return expected;
}

// Returns the full area, not just the bytes written, so that a comparison with Expected also
// proves the rest was cleared.
std::vector<uint8_t> SenseOf(const ScsiCommand& out) {
  return std::vector<uint8_t>(out.sense, out.sense + kSenseAreaSize);
}

TEST_F(SgStatusTest, CheckConditionCarriesTheSenseBytes) {
  // ILLEGAL REQUEST, invalid field in CDB, fixed format.
  std::vector<uint8_t> sense = {0x70, 0, 0x05, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x24, 0, 0, 0, 0, 0};
  sg_io_hdr_t h = Header(WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE));
  h.sbp = sense.data();
  h.sb_len_wr = static_cast<unsigned char>(sense.size());
  ScsiCommand out = Stale();
  MapSgResult(0, 0, h, out);
  EXPECT_EQ(SenseOf(out), Expected(sense));
  EXPECT_EQ(ReadsAs(out), Err_CheckCondition);
}

TEST_F(SgStatusTest, DescriptorFormatSenseIsPassedUnchanged) {
  // NOT READY, medium not present, descriptor format.
  std::vector<uint8_t> sense = {0x72, 0x02, 0x3A, 0x00, 0, 0, 0, 0};
  // This format keeps the key in byte 1, not byte 2. The bytes must arrive as they are, without
  // being rearranged into the fixed format.
  sg_io_hdr_t h = Header(WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE));
  h.sbp = sense.data();
  h.sb_len_wr = static_cast<unsigned char>(sense.size());
  ScsiCommand out = Stale();
  MapSgResult(0, 0, h, out);
  EXPECT_EQ(SenseOf(out), Expected(sense));
}

TEST_F(SgStatusTest, SenseIsCutToWhatTheRequestAllows) {
  // The bytes run from 1 to 255. None is zero and no two are equal, so neither the cleared tail
  // nor a shifted copy can pass for the right one.
  std::vector<uint8_t> kernel(255);
  for (std::size_t i = 0; i < kernel.size(); ++i)
    kernel[i] = static_cast<uint8_t>(i + 1);
  struct Case {
    unsigned char written, allowed;
    std::size_t copied;
  };
  // The smaller of the two lengths counts: 30 written with 18 allowed copies 18, and 12 written
  // copies 12 however much is allowed.
  const Case cases[] = {{255, kSenseLength, kSenseLength}, {30, 18, 18}, {12, kSenseLength, 12}};
  for (const Case& c : cases) {
    // Converted to int because a stream prints an unsigned char as a character.
    SCOPED_TRACE(::testing::Message()
                 << int{c.written} << " written, " << int{c.allowed} << " allowed");
    sg_io_hdr_t h = Header(WithStatus(STATUS_CHKCOND, sg::DRIVER_SENSE));
    h.sbp = kernel.data();
    h.sb_len_wr = c.written;
    h.mx_sb_len = c.allowed;
    ScsiCommand out = Stale();
    MapSgResult(0, 0, h, out);
    // Everything after the copied bytes must be zero, so one byte too many fails just as one too
    // few does.
    EXPECT_EQ(SenseOf(out),
              Expected(std::vector<uint8_t>(kernel.begin(), kernel.begin() + c.copied)));
  }
}

}  // namespace
