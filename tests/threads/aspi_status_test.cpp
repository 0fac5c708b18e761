// How ASPI outcomes, host adapter and target status and sense data become TASPIError codes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/event.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_drive_fixture.h"
#include "tests/support/temp_dir.h"

using namespace aspi;

namespace {

// One row of the status table: srb, ha and targ go into TranslateStatus as they stand, ok is what
// it should return and error what it should leave in FLastError.
struct StatusCase {
  uint8_t srb, ha, targ;
  bool ok;
  TASPIError error;
};

// Needs no fake drive, as TranslateStatus is called directly on a bare TASPIDevice.
class TranslateStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TranslateStatusTest, MapsToError) {
  const StatusCase c = GetParam();
  TASPIDevice device;
  device.FLastError = Err_BusReset;  // must be overwritten
  EXPECT_EQ(device.TranslateStatus(c.srb, c.ha, c.targ), c.ok);
  EXPECT_EQ(device.FLastError, c.error) << ASPIErrorText[device.FLastError];
}

// The first two rows carry failing adapter or target values on purpose: with SS_PENDING and
// SS_COMP these must be ignored. Under SS_ERR a host adapter status other than HASTAT_OK settles
// the error, and with HASTAT_OK the target status does. SS_ERR with HASTAT_OK and STATUS_GOOD
// still counts as a check condition here, because the sense data is not looked at yet. Values
// outside the known sets, such as target 0x22, adapter 0x0C or request status 0x05, end as
// Err_Unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, TranslateStatusTest,
    ::testing::Values(
        StatusCase{SS_PENDING, 0xFF, 0xFF, true, Err_None},
        StatusCase{SS_COMP, 0x09, 0x02, true, Err_None},
        StatusCase{SS_ABORTED, 0, 0, false, Err_Aborted},
        StatusCase{SS_ABORT_FAIL, 0, 0, false, Err_Aborted},
        StatusCase{SS_ERR, HASTAT_OK, STATUS_GOOD, false, Err_CheckCondition},
        StatusCase{SS_ERR, HASTAT_OK, STATUS_CHKCOND, false, Err_CheckCondition},
        StatusCase{SS_ERR, HASTAT_OK, STATUS_BUSY, false, Err_TargetBusy},
        StatusCase{SS_ERR, HASTAT_OK, STATUS_RESCONF, false, Err_TargetReservationConflict},
        StatusCase{SS_ERR, HASTAT_OK, STATUS_QUEUE_FULL, false, Err_TargetQueueFull},
        StatusCase{SS_ERR, HASTAT_OK, 0x22, false, Err_Unknown},
        StatusCase{SS_ERR, 0xFF, 0xFF, false, Err_Unknown},
        StatusCase{SS_ERR, HASTAT_TIMEOUT, 0, false, Err_CommandTimeout},
        StatusCase{SS_ERR, HASTAT_COMMAND_TIMEOUT, 0, false, Err_SrbTimeout},
        StatusCase{SS_ERR, HASTAT_MESSAGE_REJECT, 0, false, Err_MessageReject},
        StatusCase{SS_ERR, HASTAT_BUS_RESET, 0, false, Err_BusReset},
        StatusCase{SS_ERR, HASTAT_PARITY_ERROR, 0, false, Err_ParityError},
        StatusCase{SS_ERR, HASTAT_REQUEST_SENSE_FAILED, 0, false, Err_RequestSenseFailed},
        StatusCase{SS_ERR, HASTAT_SEL_TO, 0, false, Err_SelectionTimeout},
        StatusCase{SS_ERR, HASTAT_DO_DU, 0, false, Err_DataOverrun},
        StatusCase{SS_ERR, HASTAT_BUS_FREE, 0, false, Err_UnexpectedBusFree},
        StatusCase{SS_ERR, HASTAT_PHASE_ERR, 0, false, Err_BusPhaseSequence},
        StatusCase{SS_ERR, 0x0C, 0, false, Err_Unknown},
        StatusCase{SS_ERR, 0x15, 0, false, Err_Unknown},
        StatusCase{SS_INVALID_CMD, 0, 0, false, Err_InvalidRequest},
        StatusCase{SS_INVALID_HA, 0, 0, false, Err_InvalidHostAdapter},
        StatusCase{SS_NO_DEVICE, 0, 0, false, Err_NoDevice},
        StatusCase{SS_INVALID_SRB, 0, 0, false, Err_InvalidSrb},
        StatusCase{SS_BUFFER_ALIGN, 0, 0, false, Err_BufferAlign},
        StatusCase{SS_ASPI_IS_BUSY, 0, 0, false, Err_AspiIsBusy},
        StatusCase{SS_BUFFER_TO_BIG, 0, 0, false, Err_BufferTooBig},
        StatusCase{0x05, 0, 0, false, Err_Unknown}),
    [](const auto& test) {
      // The name is made of all three inputs because gtest wants a unique name for each row; two
      // rows with the same inputs would clash.
      return "Srb" + Hex(test.param.srb) + "_Ha" + Hex(test.param.ha) + "_Target" +
             Hex(test.param.targ);
    });

// A CHECK CONDITION whose sense bytes are given; what the command reports.
struct SenseCase {
  // In fixed-format sense data s0 is the response code with the valid bit on top, s2 holds the
  // filemark, end-of-medium and length flags above the 4-bit sense key, and s3 is the first byte
  // of the information field.
  uint8_t s0, s2, s3;
  bool ok;
  TASPIError error;
};

// Takes only the parameter interface beside the fixture, since TestWithParam would bring in a
// second testing::Test base.
class SenseTest : public FakeDriveTest, public ::testing::WithParamInterface<SenseCase> {};

TEST_P(SenseTest, RefinesCheckCondition) {
  const SenseCase c = GetParam();
  fake->SetResponder([c](ScsiCommand& command) {
    command.srbStatus = SS_ERR;
    command.targStat = STATUS_CHKCOND;
    command.sense[0] = c.s0;
    command.sense[2] = c.s2;
    command.sense[3] = c.s3;
    command.sense[127] = 0x5A;  // beyond the 126 bytes the block asks for
  });
  // The return value and FLastError are checked apart because they can disagree: a recovered error
  // (key 1) returns true and still leaves its code.
  EXPECT_EQ(drive->TestUnitReady(), c.ok);
  EXPECT_EQ(drive->FLastError, c.error) << ASPIErrorText[drive->FLastError];
  EXPECT_EQ(drive->FSense[0], c.s0);
  EXPECT_EQ(drive->FSense[2], c.s2);
  // The 0x5A planted in the last byte must not arrive, which shows that no more sense is taken
  // over than was asked for.
  EXPECT_EQ(drive->FSense[127], 0);
}

// 0xF0 and 0xF1 are 0x70 and 0x71 with the valid bit set and are decoded alike, while 0x72 and
// 0x73 end as Err_SenseUnknown whatever the key in s2. A key other than 0 goes before the flags:
// 0x84 is the filemark bit plus key 4 and gives the hardware error. With key 0 the flags decide,
// and in 0x60 end of medium (0x40) goes before the length flag (0x20). With no flag either, the
// top bit of s3 parts Err_SenseIncorrectLength from Err_SenseNoSense.
INSTANTIATE_TEST_SUITE_P(
    Table, SenseTest,
    // No sense data (response code 0): the layer's sense rule makes it a failed request sense.
    ::testing::Values(SenseCase{0x00, 0x05, 0, false, Err_RequestSenseFailed},
                      SenseCase{0x72, 0x02, 0, false, Err_SenseUnknown},
                      SenseCase{0x73, 0x02, 0, false, Err_SenseUnknown},
                      SenseCase{0x71, 0x02, 0, false, Err_SenseNotReady},
                      SenseCase{0xF0, 0x03, 0, false, Err_SenseMediumError},
                      SenseCase{0xF1, 0x06, 0, false, Err_SenseUnitAttention},
                      SenseCase{0x70, 0x80, 0, false, Err_SenseFileMark},
                      SenseCase{0x70, 0x60, 0, false, Err_SenseEndOfMedia},
                      SenseCase{0x70, 0x20, 0x80, false, Err_SenseIllegalLength},
                      SenseCase{0x70, 0x00, 0x80, false, Err_SenseIncorrectLength},
                      SenseCase{0x70, 0x00, 0x00, false, Err_SenseNoSense},
                      SenseCase{0x70, 0x01, 0, true, Err_SenseRecoveredError},
                      SenseCase{0x70, 0x84, 0, false, Err_SenseHardwareError},
                      SenseCase{0x70, 0x05, 0, false, Err_SenseIllegalRequest},
                      SenseCase{0x70, 0x07, 0, false, Err_SenseDataProtect},
                      SenseCase{0x70, 0x08, 0, false, Err_SenseBlankCheck},
                      SenseCase{0x70, 0x09, 0, false, Err_SenseVendorSpecific},
                      SenseCase{0x70, 0x0A, 0, false, Err_SenseCopyAborted},
                      SenseCase{0x70, 0x0B, 0, false, Err_SenseAbortedCommand},
                      SenseCase{0x70, 0x0C, 0, false, Err_SenseEqual},
                      SenseCase{0x70, 0x0D, 0, false, Err_SenseVolumeOverflow},
                      SenseCase{0x70, 0x0E, 0, false, Err_SenseMiscompare},
                      SenseCase{0x70, 0x0F, 0, false, Err_SenseReserved}),
    [](const auto& test) {
      // s3 has to be in the name: two rows share s0 0x70 and s2 0x00 and differ in s3 alone.
      return "S0_" + Hex(test.param.s0) + "_S2_" + Hex(test.param.s2) + "_S3_" + Hex(test.param.s3);
    });

using ExecTest = FakeDriveTest;

// The host adapter contract's sense rule, kept by the layer for a transport that reports a
// check condition as it came: one without sense data is no success.
TEST_F(ExecTest, CheckConditionWithoutSenseIsFailedRequestSense) {
  // Leaves command.sense untouched, which is the point of the test: the status claims a check
  // condition that no sense bytes explain.
  fake->SetResponder([](ScsiCommand& command) {
    command.srbStatus = SS_ERR;
    command.targStat = STATUS_CHKCOND;
  });
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_RequestSenseFailed) << ASPIErrorText[drive->FLastError];
  uint8_t block[kFrameBytes];
  // The rule must hold for a command that transfers data as well as for one without.
  EXPECT_FALSE(drive->ReadCD(0, 1, block, sizeof block));
  EXPECT_EQ(drive->FLastError, Err_RequestSenseFailed) << ASPIErrorText[drive->FLastError];
}

// TranslateStatus alone calls this pair of statuses a check condition, as its table shows; over a
// whole command the empty sense together with the good target status turns it into a success.
TEST_F(ExecTest, GoodStatusWithEmptySenseAfterSsErrIsSuccess) {
  fake->SetResponder([](ScsiCommand& command) {
    command.srbStatus = SS_ERR;
    command.targStat = STATUS_GOOD;
  });
  EXPECT_TRUE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_None);
}

TEST_F(ExecTest, NoUsableDeviceSendsNothing) {
  TCdRom unselected;
  // Empties the record first, so that a command found afterwards can only come from the call under
  // test.
  fake->ClearCommands();
  EXPECT_FALSE(unselected.TestUnitReady());
  EXPECT_EQ(unselected.FLastError, Err_InvalidDevice);
  EXPECT_TRUE(fake->Commands().empty());
}

TEST_F(ExecTest, LongCdbIsCutToSixteenBytes) {
  fake->ClearCommands();
  uint8_t cdb[20];
  // Each byte has its own value, so the comparison shows which ones were kept: 1 to 16 stay and 17
  // to 20 are dropped.
  for (int i = 0; i < 20; ++i)
    cdb[i] = static_cast<uint8_t>(i + 1);
  EXPECT_TRUE(drive->ExecSCSICommand(cdb, 20, nullptr, 0, 0, 1000));
  ASSERT_EQ(fake->Commands().size(), 1u);
  EXPECT_EQ(fake->Commands()[0].cdb, std::vector<uint8_t>(cdb, cdb + 16));
}

TEST_F(ExecTest, RefusedRequestIsNoDeviceWithoutWaiting) {
  // The device vanished after selection: the layer refuses the request at once.
  fake->AddDevice(0, 0, kNoDevice);
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_NoDevice);
}

TEST_F(ExecTest, SenseIsClearedBeforeEachCommand) {
  // Leaves sense behind for the next command to clear: key 2 (not ready) with additional code
  // 0x3A, which fixed-format sense keeps in byte 12.
  fake->SetResponder([](ScsiCommand& command) { AnswerCheckCondition(command, 2, 0x3A, 0); });
  EXPECT_FALSE(drive->TestUnitReady());
  fake->SetResponder(nullptr);
  EXPECT_TRUE(drive->TestUnitReady());
  EXPECT_EQ(drive->FSense[0], 0);
  EXPECT_EQ(drive->FSense[12], 0);
}

TEST_F(ExecTest, TimeOutAbortsAndTheLateReplyNeverReachesTheBuffer) {
  // READ CD waits for the long time-out; 150 ms keeps the test short.
  drive->FLongTimeout = 150;
  fake->SetHang(true);
  // 16 frames of 2352 bytes, filled with 0x11 so that zeros at the end prove the buffer was
  // cleared and not just left alone.
  std::vector<uint8_t> buffer(16 * 2352, 0x11);
  EXPECT_FALSE(drive->ReadCD(0, 16, buffer.data(), static_cast<uint32_t>(buffer.size())));
  EXPECT_EQ(drive->FLastError, Err_NotifyTimeout);
  EXPECT_EQ(fake->CancelCount(), 1);
  // The fake answers the aborted command with 0xEE bytes; the caller's buffer stays cleared.
  fake->SetHang(false);
  // The buffer is looked at only after the hang has ended and another command has gone through, so
  // a late write would show.
  EXPECT_TRUE(drive->TestUnitReady());
  for (uint8_t byte : buffer)
    ASSERT_EQ(byte, 0);
}

// A drive made while VELORA_SCSI_TIMEOUT_MS stands gives up every hung command after that
// wait, a short command (TEST UNIT READY) as a long one (READ CD).
TEST_F(ExecTest, TheTimeOutSettingEndsEveryWait) {
  const ScopedEnv setting("VELORA_SCSI_TIMEOUT_MS", std::string("100"));
  // Makes the drive anew while the setting stands, because a drive takes its time-outs when it is
  // made.
  InstallCdRoms({{0, 0}});
  EXPECT_EQ(drive->FShortTimeout, 100u);
  EXPECT_EQ(drive->FLongTimeout, 100u);
  fake->SetHang(true);
  std::vector<uint8_t> buffer(16 * 2352);
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_NotifyTimeout);
  EXPECT_FALSE(drive->ReadCD(0, 16, buffer.data(), static_cast<uint32_t>(buffer.size())));
  EXPECT_EQ(drive->FLastError, Err_NotifyTimeout);
  // One cancel for each command given up.
  EXPECT_EQ(fake->CancelCount(), 2);
  fake->SetHang(false);
}

TEST_F(ExecTest, NoFreeEventSendsNothing) {
  std::vector<platform::HANDLE> taken;
  // Takes events until none is left, so that the command finds none to wait on.
  while (platform::HANDLE event = platform::CreateEventA(false))
    taken.push_back(event);
  fake->ClearCommands();
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_NoEvent);
  // The checks before this use EXPECT, so even a failure goes on to give the events back; the last
  // TestUnitReady needs one again.
  for (platform::HANDLE event : taken)
    platform::CloseHandle(event);
  EXPECT_TRUE(fake->Commands().empty());
  EXPECT_TRUE(drive->TestUnitReady());
}

TEST(CopyPrintableTest, StopsAtControlBytesAndKeepsBlanks) {
  const uint8_t field[] = {'A', 'B', ' ', 0xE9, ' ', 0x1F, 'X'};
  // Bytes above 0x7F count as printable and the blank before 0x1F is kept; the copy stops at 0x1F
  // and never gets to X. The other calls end by length after two bytes, and at once on a leading
  // 0.
  EXPECT_EQ(TASPIDevice::CopyPrintable(field, 7), "AB \xE9 ");
  EXPECT_EQ(TASPIDevice::CopyPrintable(field, 2), "AB");
  const uint8_t empty[] = {0, 'A'};
  EXPECT_EQ(TASPIDevice::CopyPrintable(empty, 2), "");
}

}  // namespace
