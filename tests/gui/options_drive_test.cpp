// The drive the player uses, as the Options dialog and the stored setting name it: a change of
// drive drops the disc and the polling asks the new drive at once, and a setting that names no
// drive of the list (-1 after a close without a choice, or a drive gone since) plays from the
// first drive, so no command reaches a device outside the list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "audio/stream_state.h"
#include "platform/aspi/host_adapter.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/message_box.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/gui/form1_fixture.h"
#include "tests/support/fake_adapter.h"
#include "windows/main/main_window.h"
#include "windows/options/options_dialog.h"

namespace {

// Two emulated drives with the disc in drive 1; drive 0's tray is open, so it never reports
// ready.
class OptionsDriveChange : public Form1Test {
 protected:
  void SetUp() override {
    noDrive = true;
    Form1Test::SetUp();
    auto adapter = std::make_unique<emulated::EmulatedHostAdapter>(
        std::vector<std::string>{disc.cuePath(), disc.cuePath()});
    ASSERT_TRUE(adapter->Drive(0).OpenTray());
    aspi::HostAdapterList adapters;
    adapters.push_back(std::move(adapter));
    aspi::InstallHostAdapters(std::move(adapters));
    StartPlayer();
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }

  QComboBox* Drives() const { return Form7->findChild<QComboBox*>("ComboBox1"); }
  QLineEdit* Speed() const { return Form7->findChild<QLineEdit*>("Edit1"); }
  void PressOk() { Form7->findChild<QPushButton*>("Button1")->click(); }

  std::vector<std::string> messages;
};

TEST_F(OptionsDriveChange, ThePollingAsksTheNewDriveAtOnce) {
  Form1->Timer1Timer();
  ASSERT_EQ(PlayState, psNoDisc);
  Form7->show();
  ASSERT_EQ(Drives()->count(), 2);
  Drives()->setCurrentIndex(1);
  PressOk();
  ASSERT_FALSE(Form7->isVisible());
  EXPECT_EQ(ActiveDrive, 1);
  ASSERT_TRUE(HandleMessagesUntil([] { return PlayState != psNoDisc; }, "drive 1's disc"));
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_EQ(Tracks.Count, 3);
}

// The drive is copied before the speed is checked; the close that succeeds after a refused one
// still sees the change.
TEST_F(OptionsDriveChange, ARefusedCloseKeepsTheChangeForTheNextClose) {
  Form7->show();
  Drives()->setCurrentIndex(1);
  Speed()->setText("x");
  PressOk();
  ASSERT_TRUE(Form7->isVisible());
  EXPECT_EQ(messages, std::vector<std::string>{"'x' is not a valid integer value"});
  Speed()->setText("10");
  PressOk();
  ASSERT_FALSE(Form7->isVisible());
  ASSERT_TRUE(HandleMessagesUntil([] { return PlayState != psNoDisc; }, "drive 1's disc"));
  EXPECT_EQ(PlayState, psStopped);
}

// A disk at adapter 0, target 0, LUN 0 (the address the empty slots of the drive list hold)
// and the disc in the only CD-ROM drive, on adapter 1.
class OptionsNoDriveChosen : public Form1Test, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    noDrive = true;
    Form1Test::SetUp();
    ActiveDrive = GetParam();
    ASSERT_TRUE(SaveSettings());
    auto fake = std::make_unique<FakeHostAdapter>();
    fake->AddDevice(0, 0, 0);
    disk = fake.get();
    aspi::HostAdapterList adapters;
    adapters.push_back(std::move(fake));
    adapters.push_back(
        std::make_unique<emulated::EmulatedHostAdapter>(std::vector<std::string>{disc.cuePath()}));
    aspi::InstallHostAdapters(std::move(adapters));
  }

  void AwaitDisc(const char* what) {
    ASSERT_TRUE(HandleMessagesUntil([] { return PlayState == psStopped; }, what));
    EXPECT_EQ(Tracks.Count, 3);
  }

  FakeHostAdapter* disk = nullptr;
};

// Start-up, the polling and the disc load, the tray button both ways and the Options dialog
// closed without a choice all use the first drive; the disk hears nothing.
TEST_P(OptionsNoDriveChosen, PlaysFromTheFirstDriveAndNothingReachesTheDisk) {
  StartPlayer();
  AwaitDisc("the disc at start-up");
  auto* tray = Form1->findChild<QToolButton*>("SpeedButton7");
  QTest::mouseClick(tray, Qt::LeftButton);
  QTest::mouseClick(tray, Qt::LeftButton);
  AwaitDisc("the disc after the tray closed");
  Form7->show();
  EXPECT_EQ(Form7->findChild<QComboBox*>("ComboBox1")->currentText(), "");
  Form7->close();
  ASSERT_FALSE(Form7->isVisible());
  EXPECT_EQ(ActiveDrive, -1);
  AwaitDisc("the disc after the dialog");
  EXPECT_TRUE(disk->Commands().empty()) << disk->Commands().size() << " commands reached it";
}

INSTANTIATE_TEST_SUITE_P(Setting, OptionsNoDriveChosen, ::testing::Values(-1, 27, 2),
                         [](const auto& param) {
                           return param.param < 0 ? std::string("MinusOne")
                                                  : "Slot" + std::to_string(param.param);
                         });

}  // namespace
