// The tray button goes on when the drive does not move the tray; the failure is logged once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdrom/drive_list.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/scsi/scsi_opcodes.h"
#include "tests/gui/form1_fixture.h"
#include "tests/support/log_capture.h"
#include "windows/main/main_window.h"

namespace {

using Form1DriveLog = LoadedForm1Test;

TEST_F(Form1DriveLog, TrayThatDoesNotMoveIsLoggedOnce) {
  CdRom->FLongTimeout = 300;
  emulated->Drive(0).HangNextCommand(scsi::op::kStartStopUnit);
  const TLogCapture log;
  Form1->SpeedButton7Click();  // opens: the drive holds the command past its time-out
  Form1->SpeedButton7Click();  // closes: the drive moves the tray
  EXPECT_EQ(log.Containing("tray"),
            std::vector<std::string>{"velora: tray failed on drive 0:0:0: Err_NotifyTimeout"});
  EXPECT_EQ(PlayState, psNoDisc);
}

}  // namespace
