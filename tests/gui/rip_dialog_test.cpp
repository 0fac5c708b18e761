// "Rip disc..." from the main window's menu: offered only with a disc, its dialog rips the demo
// disc on a thread of its own into the folder chosen, as WAV or FLAC, named from the disc's
// titles (Start waits for them), with the log beside the files, while the player's commands
// leave the drive alone; a rip cancelled (Cancel, Escape) or closed mid-way (the dialog, the
// player) leaves no file that looks finished and no temporary one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/emulated/emulated_drive.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/gui/form1_fixture.h"
#include "tests/gui/support/held_title_lookup.h"
#include "windows/main/main_window.h"
#include "windows/parts/tray_icon.h"
#include "windows/rip/rip_dialog.h"

namespace {

namespace fs = std::filesystem;

// The demo disc's audio tracks, as its sheet titles them.
const char* const kDemoTracks[] = {"01 - Voice over strings", "02 - Drums with rests",
                                   "03 - Chords and noise", "04 - Tones across the bands",
                                   "05 - A little song"};

std::set<std::string> FilesIn(const std::string& Folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(Folder))
    names.insert(entry.path().filename().string());
  return names;
}

class RipDialogTest : public Form1Test {
 protected:
  void SetUp() override {
    image = VELORA_DEMO_CUE;
    Form1Test::SetUp();
    // Files named from the disc's own CD-Text, and a verdict that needs no database.
    LookUpTitles = false;
    ASSERT_TRUE(SaveSettings());
    StartPlayer();
    LoadDiscByTimer();
  }

  template <typename T>
  T* Control(const char* Name) const {
    T* control = dialog_->findChild<T*>(Name);
    EXPECT_NE(control, nullptr) << Name;
    return control;
  }
  QString Result() const { return Control<QLabel>("ResultLabel")->text(); }

  // Chooses "Rip disc..." and, while its dialog is open, hands it to Use; closes it after.
  void WithRipDialog(const std::function<void()>& Use) {
    bool used = false;
    ModalWatcher watcher([&](QWidget* Modal) {
      if (used) return;
      used = true;
      dialog_ = dynamic_cast<TRipDialog*>(Modal);
      ASSERT_NE(dialog_, nullptr) << Modal->metaObject()->className();
      Use();
      if (dialog_->isVisible()) dialog_->close();
    });
    Form1->RipDisc1->trigger();
    EXPECT_TRUE(used) << "no dialog opened";
    dialog_ = nullptr;
  }

  // Fills in the folder and the format (0 FLAC, 1 WAV) and presses Start.
  void Start(int Format) {
    Control<QLineEdit>("FolderEdit")->setText(QString::fromStdString(folder_));
    Control<QComboBox>("FormatBox")->setCurrentIndex(Format);
    QTest::mouseClick(Control<QPushButton>("StartButton"), Qt::LeftButton);
    ASSERT_TRUE(dialog_->Ripping());
  }

  bool Ended() const { return !dialog_->Ripping(); }

  TempDir out;
  std::string folder_ = out.file("Ripped");
  TRipDialog* dialog_ = nullptr;
};

TEST_F(RipDialogTest, MenuOffersARipOnlyWithADisc) {
  const auto offered = [&] {
    bool enabled = false;
    EXPECT_TRUE(
        WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Velora), Qt::LeftButton); },
                         [&](QMenu*) { enabled = Form1->RipDisc1->isEnabled(); }));
    return enabled;
  };
  EXPECT_EQ(Form1->RipDisc1->text(), "Rip disc...");
  EXPECT_TRUE(Form1->TrayIcon1->PopupMenu->actions().contains(Form1->RipDisc1));
  EXPECT_TRUE(offered());
  // The tray opened: no disc.
  QTest::mouseClick(Button(MainButton::Tray), Qt::LeftButton);
  ASSERT_EQ(PlayState, psNoDisc);
  EXPECT_FALSE(offered());
  // Chosen all the same (a key, a stale menu): nothing opens.
  bool opened = false;
  ModalWatcher watcher([&](QWidget* Modal) {
    opened = true;
    Modal->close();
  });
  Form1->RipDisc1->trigger();
  EXPECT_FALSE(opened);
}

// Chosen again while the dialog is open (from the tray's menu, which a modal dialog does not
// block): the open one comes to the front, and no second one opens.
TEST_F(RipDialogTest, ChosenAgainRaisesTheOpenDialog) {
  WithRipDialog([&] {
    Form1->RipDisc1->trigger();
    int dialogs = 0;
    for (QDialog* dialog : Form1->findChildren<QDialog*>())
      dialogs += dynamic_cast<TRipDialog*>(dialog) != nullptr ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog_);
  });
}

// The titles name the files: while the service has not answered for the disc, Start waits.
TEST_F(RipDialogTest, StartWaitsForTheDiscsTitles) {
  THeldTitleLookup held;
  ASSERT_NO_FATAL_FAILURE(held.Ask([this] { LoadDiscByTimer(); }));
  WithRipDialog([&] {
    EXPECT_FALSE(Control<QPushButton>("StartButton")->isEnabled());
    EXPECT_EQ(Result(), "Waiting for the disc's titles...");
    held.server.ReleaseHeld();
    ASSERT_TRUE(HandleMessagesUntil(
        [&] { return Control<QPushButton>("StartButton")->isEnabled(); }, "Start"));
    EXPECT_EQ(Result(), "");
    EXPECT_TRUE(Control<QLineEdit>("FolderEdit")->text().endsWith("/Velora Demo Disc"));
  });
}

// A screen reader names every control; Tab goes from the folder down to Cancel.
TEST_F(RipDialogTest, ControlsAreNamedAndTabbedInOrder) {
  WithRipDialog([&] {
    for (const QWidget* control : dialog_->findChildren<QWidget*>()) {
      const bool plain =
          control->focusPolicy() == Qt::NoFocus && !qobject_cast<const QProgressBar*>(control);
      if (plain) continue;
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_EQ(Control<QLabel>("ResultLabel")->accessibleName(), "Result");
    QWidget* focus = Control<QWidget>("FolderEdit");
    EXPECT_EQ(QApplication::focusWidget(), focus);
    for (const char* next :
         {"BrowseButton", "FormatBox", "SecureBox", "StartButton", "CancelButton"}) {
      QTest::keyClick(focus, Qt::Key_Tab);
      focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      EXPECT_EQ(focus->objectName().toStdString(), next);
    }
  });
}

// While the rip has the drive the player's commands (a media key, the desktop's media controls)
// leave it alone, and the menu offers no other drive.
TEST_F(RipDialogTest, PlayerLeavesTheDriveToTheRip) {
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(5));
  WithRipDialog([&] {
    Start(1);
    PlayOrPause();
    EXPECT_EQ(PlayState, psStopped);
    EXPECT_TRUE(WithPoppedUpMenu([] { Form1->TrayIcon1->PopupMenu->popup(QPoint(0, 0)); },
                                 [](QMenu*) { EXPECT_FALSE(Form1->OpenVelora1->isEnabled()); }));
    QTest::mouseClick(Control<QPushButton>("CancelButton"), Qt::LeftButton);
    ASSERT_TRUE(HandleMessagesUntil([&] { return Ended(); }, "the rip's end"));
  });
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(0));
  PlayOrPause();
  EXPECT_EQ(PlayState, psPlaying) << "the commands act again once the rip has ended";
}

struct FormatCase {
  const char* name;
  int index;
  const char* extension;
  const char* magic;  // the file's first four bytes
};

class RipDialogFormats : public RipDialogTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(RipDialogFormats, RipsEveryTrackUnderItsTitleWithTheLog) {
  const FormatCase& format = GetParam();
  PlayStalled(2);
  LetDevicePlay();
  WithRipDialog([&] {
    EXPECT_EQ(Control<QComboBox>("FormatBox")->currentText(), "FLAC") << "the default";
    EXPECT_TRUE(Control<QLineEdit>("FolderEdit")->text().endsWith("/Velora Demo Disc"));
    Start(format.index);
    EXPECT_EQ(PlayState, psStopped) << "the player stops before the rip";
    ASSERT_TRUE(HandleMessagesUntil([&] { return Ended(); }, "the rip's end"));
    EXPECT_EQ(Result(),
              "Done: AccurateRip not checked: lookups are off.\nLog: Velora Demo Disc.log");
    EXPECT_EQ(Control<QProgressBar>("DiscBar")->value(), 1000);
    EXPECT_EQ(Control<QProgressBar>("TrackBar")->text(), "Track 5 of 5");
    EXPECT_EQ(Control<QLineEdit>("FolderEdit")->text().toStdString(), folder_) << "kept";
  });

  std::set<std::string> expected = {"Velora Demo Disc.log", "Velora Demo Disc.cue"};
  for (const char* track : kDemoTracks)
    expected.insert(std::string(track) + "." + format.extension);
  EXPECT_EQ(FilesIn(folder_), expected) << "nothing else: no temporary file";
  ASSERT_EQ(Tracks.Count, 5);
  for (int t = 1; t <= Tracks.Count; ++t) {
    std::ifstream file(folder_ + "/" + kDemoTracks[t - 1] + "." + format.extension,
                       std::ios::binary);
    std::string magic(4, '\0');
    file.read(magic.data(), 4);
    EXPECT_EQ(magic, format.magic) << t;
  }
  // A WAV file holds every frame of its track after the 44-byte header.
  if (std::string(format.extension) == "wav") {
    EXPECT_EQ(fs::file_size(folder_ + "/" + kDemoTracks[0] + ".wav"),
              44u + static_cast<uint64_t>(Tracks.Entries[1].LengthFrames) * 2352u);
  }
  std::ifstream log(folder_ + "/Velora Demo Disc.log");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Result: ripped, every frame read"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Formats, RipDialogFormats,
                         testing::Values(FormatCase{"Wav", 1, "wav", "RIFF"},
                                         FormatCase{"Flac", 0, "flac", "fLaC"}),
                         [](const auto& Info) { return std::string(Info.param.name); });

// How the rip is ended mid-way, and whether the dialog stays open to say so.
struct EndCase {
  const char* name;
  std::function<void(TRipDialog*)> end;
  bool staysOpen;
};

class RipDialogCancels : public RipDialogTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RipDialogCancels, LeaveNoFileThatLooksFinished) {
  // Every command of the drive takes longer: the rip is far from its end when it is stopped.
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(5));
  WithRipDialog([&] {
    Start(1);
    ASSERT_TRUE(HandleMessagesUntil([&] { return Control<QProgressBar>("DiscBar")->value() > 0; },
                                    "the rip's progress"));
    GetParam().end(dialog_);
    if (!GetParam().staysOpen) {
      EXPECT_FALSE(dialog_->isVisible());
      EXPECT_FALSE(dialog_->Ripping()) << "the rip is waited for";
      return;
    }
    ASSERT_TRUE(HandleMessagesUntil([&] { return Ended(); }, "the rip's end"));
    EXPECT_EQ(Result(), "Cancelled\nLog: Velora Demo Disc.log");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(Control<QPushButton>("StartButton")->isEnabled(), true) << "another rip may start";
  });
  emulated->Drive(0).SetDelay(std::chrono::milliseconds(0));
  for (const std::string& name : FilesIn(folder_)) {
    EXPECT_NE(name.front(), '.') << "a temporary file remains: " << name;
    EXPECT_EQ(name.find(kDemoTracks[0]), std::string::npos) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RipDialogCancels,
    testing::Values(EndCase{"CancelButton",
                            [](TRipDialog* Dialog) {
                              QTest::mouseClick(Dialog->findChild<QPushButton*>("CancelButton"),
                                                Qt::LeftButton);
                            },
                            true},
                    EndCase{"Escape",
                            [](TRipDialog* Dialog) { QTest::keyClick(Dialog, Qt::Key_Escape); },
                            true},
                    EndCase{"CloseWindow", [](TRipDialog* Dialog) { Dialog->close(); }, false},
                    EndCase{"ExitPlayer", [](TRipDialog*) { Form1->Exit1->trigger(); }, false}),
    [](const auto& Info) { return std::string(Info.param.name); });

}  // namespace
