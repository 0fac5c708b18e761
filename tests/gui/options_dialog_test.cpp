// The Options dialog: what it shows when it opens, what OK checks, and what every close copies
// into the settings and saves; a speed that is not an integer keeps it open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "player/disc_titles.h"
#include "settings/settings.h"
#include "tests/gui/form1_fixture.h"
#include "tests/gui/support/held_title_lookup.h"
#include "tests/support/file_text.h"
#include "tests/support/http_stand_in.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "windows/main/main_window.h"
#include "windows/options/options_dialog.h"

namespace {

// The player with its disc loaded; messages are noted instead of shown in boxes.
class OptionsTest : public LoadedForm1Test {
 protected:
  void SetUp() override {
    LoadedForm1Test::SetUp();
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }

  void Open() { Form7->show(); }
  void PressOk() { Form7->findChild<QPushButton*>("Button1")->click(); }
  QComboBox* Drives() const { return Form7->findChild<QComboBox*>("ComboBox1"); }
  QLineEdit* Speed() const { return Form7->findChild<QLineEdit*>("Edit1"); }
  QCheckBox* Box(int n) const { return Form7->findChild<QCheckBox*>(QString("CheckBox%1").arg(n)); }

  // The settings as the registry holds them, the ones in memory left as they were.
  struct Stored {
    int32_t drive;
    bool run, play, tips;
    int32_t speed;
  };
  static Stored ReadStored() {
    const Stored memory{ActiveDrive, AutoRun, AutoPlay, ShowTips, FFSpeed};
    LoadSettings();
    const Stored stored{ActiveDrive, AutoRun, AutoPlay, ShowTips, FFSpeed};
    ActiveDrive = memory.drive;
    AutoRun = memory.run;
    AutoPlay = memory.play;
    ShowTips = memory.tips;
    FFSpeed = memory.speed;
    return stored;
  }

  std::vector<std::string> messages;
};

// In a font wider than the one the dialog is drawn for, every caption (with its check box's
// indicator, its group box's frame) still fits its control's width.
TEST_F(OptionsTest, EveryCaptionFitsInAWiderFont) {
  Form7->setFont(QFont("Liberation Sans", 12));
  Open();
  int captions = 0;
  for (const QWidget* control : Form7->findChildren<QWidget*>()) {
    if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QAbstractButton*>(control) &&
        !qobject_cast<const QGroupBox*>(control))
      continue;
    ++captions;
    const int needed = std::max(control->sizeHint().width(), control->minimumSizeHint().width());
    EXPECT_LE(needed, control->width()) << control->objectName().toStdString();
  }
  EXPECT_GE(captions, 13);
  Form7->close();
}

TEST_F(OptionsTest, ShowsTheSettingsAndTheDriveList) {
  AutoRun = true;
  AutoPlay = false;
  ShowTips = true;
  FFSpeed = -7;
  Open();
  ASSERT_EQ(Drives()->count(), 1);
  EXPECT_EQ(Drives()->itemText(0).toStdString(), DriveNames[0]);
  EXPECT_EQ(Drives()->currentIndex(), 0);
  EXPECT_EQ(Drives()->currentText().toStdString(), DriveNames[0]);
  EXPECT_TRUE(Box(2)->isChecked());
  EXPECT_FALSE(Box(1)->isChecked());
  EXPECT_TRUE(Box(3)->isChecked());
  EXPECT_EQ(Speed()->text(), "-7");
  EXPECT_EQ(Form7->windowTitle(), "Option");
  EXPECT_EQ(Form7->size(), QSize(392, 363));
}

// Every showing fills the controls anew: what a close took from them is shown back.
TEST_F(OptionsTest, ADriveOutsideTheListShowsAnEmptyBoxEachShowing) {
  ActiveDrive = 3;
  Open();
  EXPECT_EQ(Drives()->currentIndex(), -1);
  EXPECT_EQ(Drives()->currentText(), "");
  Form7->close();
  ActiveDrive = 0;
  Open();
  EXPECT_EQ(Drives()->count(), 1);
  EXPECT_EQ(Drives()->currentIndex(), 0);
}

TEST_F(OptionsTest, OkCopiesAndSavesEverythingWithoutTouchingThePlayer) {
  Open();
  Box(2)->setChecked(true);
  Box(1)->setChecked(true);
  Box(3)->setChecked(false);
  Speed()->setText("-5");
  PressOk();
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FFSpeed, -5);
  const Stored stored = ReadStored();
  EXPECT_EQ(stored.drive, 0);
  EXPECT_TRUE(stored.run);
  EXPECT_TRUE(stored.play);
  EXPECT_FALSE(stored.tips);
  EXPECT_EQ(stored.speed, -5);
  // Same drive: the loaded disc stays.
  EXPECT_EQ(PlayState, psStopped);
}

// Unticked with OK while the service has not answered for the loaded disc, the lookup ends at
// once: its request is dropped (the stand-in sees the connection closed), nothing more is asked.
TEST_F(OptionsTest, SwitchingTheLookupOffEndsTheLookupUnderWay) {
  THeldTitleLookup held;
  ASSERT_NO_FATAL_FAILURE(held.Ask([this] { LoadDiscByTimer(); }));
  THttpStandIn& server = held.server;

  Open();
  Box(4)->setChecked(false);
  PressOk();
  EXPECT_FALSE(TitleLookupPending());
  ASSERT_TRUE(HandleMessagesUntil([&] { return server.Abandoned() == 1; }, "the request's end",
                                  std::chrono::seconds(5)));
  server.ReleaseHeld();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(held.cache.path()));
}

// The title lookup's box shows the setting, and a close saves what it shows.
TEST_F(OptionsTest, TheLookupBoxShowsAndSavesTheSetting) {
  LookUpTitles = true;
  Open();
  ASSERT_TRUE(Box(4)->isChecked());
  Box(4)->setChecked(false);
  PressOk();
  EXPECT_FALSE(LookUpTitles);
  LookUpTitles = true;
  LoadLookUpSetting();
  EXPECT_FALSE(LookUpTitles);
  Open();
  EXPECT_FALSE(Box(4)->isChecked());
  Form7->close();
}

// "Drive speed while playing": quiet by default, and a close saves what the box shows.
TEST_F(OptionsTest, TheDriveSpeedBoxShowsAndSavesTheSetting) {
  Open();
  QComboBox* speed = Form7->findChild<QComboBox*>("ComboBox2");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->currentText(), "quiet");
  speed->setCurrentIndex(speed->findText("full"));
  PressOk();
  EXPECT_FALSE(QuietDrive);
  QuietDrive = true;
  LoadSettings();
  EXPECT_FALSE(QuietDrive);
  Open();
  EXPECT_EQ(speed->currentText(), "full");
  Form7->close();
}

TEST_F(OptionsTest, OkWithAnEmptyDriveTextAsksForADriveAndCopiesNothing) {
  Open();
  Drives()->setEditText("");
  Box(1)->setChecked(true);
  PressOk();
  EXPECT_EQ(messages, std::vector<std::string>{"You must choose a CDROM for play"});
  EXPECT_TRUE(Form7->isVisible());
  EXPECT_FALSE(AutoPlay);
  EXPECT_FALSE(ReadStored().play);
}

// The close box skips OK's check: no drive is stored, and leaving drive 0 drops the disc.
TEST_F(OptionsTest, CloseBoxWithNoDriveStoresMinusOneAndDropsTheDisc) {
  Open();
  Drives()->setEditText("");
  Form7->close();
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ActiveDrive, -1);
  EXPECT_EQ(ReadStored().drive, -1);
  EXPECT_EQ(PlayState, psNoDisc);
}

// Text typed into the drive box passes OK's check; the drive is the item it names, if any.
TEST_F(OptionsTest, TypedDriveText) {
  struct Case {
    std::string text;
    int32_t drive;
  };
  const Case cases[] = {{"My own drive", -1}, {DriveNames[0], 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ActiveDrive = 0;
    Open();
    Drives()->setCurrentIndex(-1);
    Drives()->setEditText(QString::fromStdString(c.text));
    PressOk();
    EXPECT_FALSE(Form7->isVisible());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ActiveDrive, c.drive);
    EXPECT_EQ(ReadStored().drive, c.drive);
  }
}

// A speed that is not an integer refuses every way of closing and saves nothing; the drive
// and the two autoplay boxes are already copied. The close after a correction does it all.
TEST_F(OptionsTest, SpeedNotAnIntegerKeepsTheDialogOpen) {
  FFSpeed = 10;
  ShowTips = true;
  Open();
  Box(2)->setChecked(true);
  Box(3)->setChecked(false);
  Speed()->setText("12abc");
  PressOk();
  Form7->close();
  EXPECT_TRUE(Form7->isVisible());
  EXPECT_EQ(messages, std::vector<std::string>(2, "'12abc' is not a valid integer value"));
  EXPECT_TRUE(AutoRun);
  EXPECT_TRUE(ShowTips);
  EXPECT_EQ(FFSpeed, 10);
  const Stored stored = ReadStored();
  EXPECT_FALSE(stored.run);
  EXPECT_EQ(stored.speed, 10);

  Speed()->setText("$14");
  Form7->close();
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_EQ(FFSpeed, 20);
  EXPECT_EQ(ReadStored().speed, 20);
  EXPECT_FALSE(ReadStored().tips);
}

// Settings that cannot be saved (the settings folder cannot be made: where it should be is a
// file) are said once; the dialog still closes and the values stay in use for this run.
TEST_F(OptionsTest, UnsavableSettingsAreSaidOnceAndTheDialogCloses) {
  const TempDir blocked;
  ASSERT_TRUE(WriteFileText(blocked.file("config"), "not a folder"));
  const ScopedEnv configHome("XDG_CONFIG_HOME", blocked.file("config"));
  Open();
  Speed()->setText("17");
  PressOk();
  EXPECT_FALSE(Form7->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Failed to create key"), std::string::npos) << messages[0];
  EXPECT_EQ(FFSpeed, 17);
}

// The main window's "Option..." item stops playback and opens the dialog modally over it.
TEST_F(OptionsTest, OpenedFromTheMenuOverTheStoppedPlayer) {
  PlayStalled(2);
  LetDevicePlay();
  bool seen = false;
  ModalWatcher watcher([&](QWidget* modal) {
    if (modal != Form7) return;
    seen = true;
    EXPECT_EQ(PlayState, psStopped);
    EXPECT_EQ(Form7->pos(), Form1->pos());
    EXPECT_EQ(Speed()->text(), "10");
    PressOk();
  });
  Form1->OpenVelora1Click();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Form7->isVisible());
}

class OptionsWithoutDrive : public OptionsTest {
 protected:
  void SetUp() override {
    noDrive = true;
    Form1Test::SetUp();
    {
      // The start-up's box saying that there is no drive.
      ModalWatcher answer([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->accept();
      });
      StartPlayer();
    }
    SetMessageHandler([this](const std::string& text) { messages.push_back(text); });
  }
};

TEST_F(OptionsWithoutDrive, OkClosesAndStoresNoDrive) {
  Open();
  EXPECT_EQ(Drives()->count(), 0);
  EXPECT_EQ(Drives()->currentText(), "");
  PressOk();
  EXPECT_FALSE(Form7->isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ActiveDrive, -1);
  EXPECT_EQ(ReadStored().drive, -1);
  EXPECT_EQ(PlayState, psNoDisc);
}

}  // namespace
