// The main window's buttons: play/stop, the tray, the effects panel, minimize, and the drag
// that moves the side window shown with the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "cdrom/drive_list.h"
#include "player/player_commands.h"
#include "tests/gui/form1_fixture.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"

namespace {

using Form1Buttons = LoadedForm1Test;

// The press and release are handled before this returns, so a test can check the outcome on its
// next line.
void Click(QToolButton* Button) {
  QTest::mouseClick(Button, Qt::LeftButton);
}

TEST_F(Form1Buttons, PlayStopSwapsPictureAndState) {
  Click(Button(MainButton::PlayStop));
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPAUSE"));

  // The first click left the stream waiting for a device whose clock stands still. The stop waits
  // for the stream, so the clock has to run before the second click.
  LetDevicePlay();
  Click(Button(MainButton::PlayStop));
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
}

// The emulated drive still holds its disc here. Only PlayState says otherwise, so this tests the
// button's answer to the state alone.
TEST_F(Form1Buttons, PlayStopDoesNothingWithoutADisc) {
  Form1->Timer1.stop();  // no polling: the state stays as set
  PlayState = psNoDisc;
  Click(Button(MainButton::PlayStop));
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
}

TEST_F(Form1Buttons, TrayOpensWhilePlayingThenClosesAndTheDiscReloads) {
  // Track 2, so that the track number 1 at the end can only come from the reload.
  PlayStalled(2);
  LetDevicePlay();

  Click(Button(MainButton::Tray));
  EXPECT_TRUE(TrayOpen);
  EXPECT_FALSE(TrayBusy);
  EXPECT_EQ(PlayState, psNoDisc);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
  EXPECT_FALSE(CdRom->TestUnitReady());  // the emulated tray is open
  // One status pass by hand while the tray is open: it has to clear the labels and must not leave
  // psNoDisc.
  Form1->Timer1Timer();
  EXPECT_EQ(Label(2)->text(), "00/00");
  EXPECT_EQ(Label(1)->text(), "00:00");
  EXPECT_EQ(PlayState, psNoDisc);

  Click(Button(MainButton::Tray));
  EXPECT_FALSE(TrayOpen);
  LoadDiscByTimer();
  // Refreshes the labels at once, so the text checked is that of the reloaded disc with its three
  // tracks.
  Form1->ShowFP();
  EXPECT_EQ(Label(2)->text(), "00/03");
  EXPECT_EQ(CurrentTrack, 1);
}

TEST_F(Form1Buttons, EffectsButtonTogglesThePanelAndClosesTheEditor) {
  // Opened first, so that the press has a window to close.
  Form5->show();

  Click(Button(MainButton::Output));
  EXPECT_TRUE(Form4->isVisible());
  EXPECT_TRUE(EffectsPanelShown());
  EXPECT_EQ(Form4->pos(), Form1->pos() + QPoint(220, 42));
  EXPECT_FALSE(Form5->isVisible());
  EXPECT_FALSE(EditorShown());

  Click(Button(MainButton::Output));
  EXPECT_FALSE(Form4->isVisible());
  EXPECT_FALSE(EffectsPanelShown());
}

// The windows are closed directly here, not by a button. Their flags must follow, because a drag
// picks the window to move by them.
TEST_F(Form1Buttons, ClosingAPanelClearsItsFlag) {
  Click(Button(MainButton::Output));
  Form4->close();
  EXPECT_FALSE(EffectsPanelShown());

  Form5->show();
  Form5->close();
  EXPECT_FALSE(EditorShown());
  EXPECT_TRUE(Form1->isVisible());
}

struct DragCase {
  const char* name;
  bool effects;
  bool editor;
};

class Form1Drag : public LoadedForm1Test, public ::testing::WithParamInterface<DragCase> {};

// A left-button drag on the picture moves the main window and the side window whose flag is
// set, by the same distance; the other stays.
TEST_P(Form1Drag, MovesTheShownSideWindow) {
  // Both windows get a known place, the hidden one too, so the checks can tell that it stayed.
  Form4->move(500, 100);
  Form5->move(600, 200);
  Form4->setVisible(GetParam().effects);
  Form5->setVisible(GetParam().editor);
  const QPoint main = Form1->pos();
  auto* picture = Form1->findChild<TPicture*>("Image1");

  emit picture->MouseDown(Qt::LeftButton, 10, 10);
  emit picture->MouseMove(30, 5);
  emit picture->MouseUp(Qt::LeftButton);
  emit picture->MouseMove(90, 90);  // after the button came up: no move

  // The pointer went from (10, 10) to (30, 5), which makes (20, -5). In the EffectsPanel case
  // Form4 must end at (520, 95) and Form5 stay at (600, 200).
  const QPoint moved(20, -5);
  EXPECT_EQ(Form1->pos(), main + moved);
  EXPECT_EQ(Form4->pos(), QPoint(500, 100) + (GetParam().effects ? moved : QPoint()));
  EXPECT_EQ(Form5->pos(), QPoint(600, 200) + (GetParam().editor ? moved : QPoint()));
}

const DragCase kDragCases[] = {
    {"EffectsPanel", true, false},
    {"Editor", false, true},
    {"Neither", false, false},
};

INSTANTIATE_TEST_SUITE_P(SideWindows, Form1Drag, ::testing::ValuesIn(kDragCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Form1Buttons, MinimizeHidesAllToTheNotificationAreaAndTheIconBringsTheWindowBack) {
  // A fixed answer in place of the desktop's own, so the result does not depend on where the test
  // runs.
  Form1->notificationArea_ = [] { return true; };
  Click(Button(MainButton::Output));

  Click(Button(MainButton::Minimize));
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_FALSE(Form4->isVisible());
  EXPECT_FALSE(EffectsPanelShown());
  EXPECT_FALSE(EditorShown());

  Form1->TrayIcon1Click();
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(Form4->isVisible());
}

TEST_F(Form1Buttons, MinimizeWithoutANotificationAreaGoesToTheTaskbar) {
  Form1->notificationArea_ = [] { return false; };
  Form5->show();

  Click(Button(MainButton::Minimize));
  // Qt counts a minimized window as visible; a window hidden to the notification area is not. The
  // two checks together tell these outcomes apart.
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form1->isMinimized());
  EXPECT_FALSE(Form5->isVisible());
  EXPECT_FALSE(EditorShown());
}

}  // namespace
