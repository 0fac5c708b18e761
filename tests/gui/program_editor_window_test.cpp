// The program editor among the player's real windows: opened by the playback mode "Program"
// with the loaded disc's tracks, dragged by its picture together with the main window, and
// the program built in it is what Play starts.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "player/player_commands.h"
#include "tests/gui/form1_fixture.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/parts/list_box.h"
#include "windows/parts/window_drag.h"

namespace {

class ProgramEditorWindow : public LoadedForm1Test {
 protected:
  void OpenByModeMenu() {
    ASSERT_TRUE(
        WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Mode), Qt::LeftButton); },
                         [&](QMenu* menu) { Choose(menu, 4); }));
    ASSERT_TRUE(Form5->isVisible());
  }

  TListBox* List(int n) const { return Form5->findChild<TListBox*>(QString("ListBox%1").arg(n)); }
};

TEST_F(ProgramEditorWindow, OpensWithTheLoadedDiscsTracks) {
  OpenByModeMenu();
  TListBox* tracks = List(1);
  ASSERT_EQ(tracks->count(), 3);
  // Eight seconds each; the last one runs to the lead-out.
  EXPECT_EQ(tracks->item(0)->text(), "01 [00:08]");
  EXPECT_EQ(tracks->item(2)->text(), "03 [00:08]");
}

// A left-button drag on the editor's picture moves the editor and the main window by the same
// distance; the effects panel, hidden meanwhile, stays where it is.
TEST_F(ProgramEditorWindow, DraggingThePictureMovesTheMainWindowToo) {
  OpenByModeMenu();
  Form4->move(500, 100);
  const QPoint main = Form1->pos();
  const QPoint editor = Form5->pos();
  auto* picture = Form5->findChild<TPicture*>("Image1");

  emit picture->MouseDown(Qt::RightButton, 10, 10);
  emit picture->MouseMove(40, 40);  // a right-button press does not drag
  emit picture->MouseDown(Qt::LeftButton, 10, 10);
  emit picture->MouseMove(30, 5);
  emit picture->MouseUp(Qt::LeftButton);
  emit picture->MouseMove(90, 90);  // after the button came up: no move

  const QPoint moved(20, -5);
  EXPECT_EQ(Form5->pos(), editor + moved);
  EXPECT_EQ(Form1->pos(), main + moved);
  EXPECT_EQ(Form4->pos(), QPoint(500, 100));
}

TEST_F(ProgramEditorWindow, PlayStartsTheProgramsFirstEntry) {
  OpenByModeMenu();
  for (int row : {2, 0}) {
    TListBox* tracks = List(1);
    QTest::mouseClick(tracks->viewport(), Qt::LeftButton, {},
                      tracks->visualItemRect(tracks->item(row)).center());
  }
  ASSERT_EQ(ProgramList.Count, 2);
  PlayStalled(1);  // the track asked for is replaced by the program's first entry
  EXPECT_EQ(CurrentTrack, 3);
}

}  // namespace
