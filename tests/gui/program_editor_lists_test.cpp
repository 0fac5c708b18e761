// The program editor's two lists: clicks and arrow keys in the track list append tracks,
// in the program list they remove entries, the buttons do the same for the selected row, and
// ProgramList always holds what the program list shows.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <vector>

#include "player/player_commands.h"
#include "player/player_reset.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "windows/editor/program_editor.h"
#include "windows/main/main_window.h"
#include "windows/parts/list_box.h"

namespace {

// Track n lasts n minutes and n seconds: "0n [0n:0n]".
void FillTracks(int Count) {
  Tracks.Count = Count;
  for (int n = 1; n <= Count; ++n)
    Tracks.Entries[n].LengthFrames = (n * 60 + n) * 75;
}

class ProgramEditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetPlayer();
    ResetSettings();
    FillTracks(6);
    // The entry being played; no edit may move it.
    ProgramList.Index = 2;
    editor_.show();
  }

  TListBox* List(int n) const { return editor_.findChild<TListBox*>(QString("ListBox%1").arg(n)); }
  // The editor's buttons, by what they do (the numbers of their SpeedButtons).
  enum class EditorButton { Add = 1, Delete = 2, Close = 6 };
  QToolButton* Button(EditorButton Which) const {
    return editor_.findChild<QToolButton*>(QString("SpeedButton%1").arg(static_cast<int>(Which)));
  }

  static void ClickRow(TListBox* List, int Row) {
    List->scrollToItem(List->item(Row));
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                      List->visualItemRect(List->item(Row)).center());
  }

  // ProgramList's entries, checked against the texts the program list shows.
  std::vector<int> Program() const {
    std::vector<int> items(ProgramList.Items, ProgramList.Items + ProgramList.Count);
    TListBox* shown = List(2);
    EXPECT_EQ(shown->count(), ProgramList.Count);
    for (int j = 0; j < shown->count() && j < ProgramList.Count; ++j)
      EXPECT_EQ(shown->item(j)->text(), ProgramEntryText(items[j], (items[j] * 61) * 75));
    return items;
  }

  TForm5 editor_;
};

TEST(ProgramEntryTextTest, TrackThenWholeMinutesAndSeconds) {
  const struct {
    int track;
    int frames;
    const char* text;
  } cases[] = {
      {3, 245 * 75, "03 [04:05]"},
      {12, 0, "12 [00:00]"},
      // The frames of a part second are left out.
      {7, 59 * 75 + 74, "07 [00:59]"},
      {99, 10 * 60 * 75, "99 [10:00]"},
      // Minutes keep all their digits.
      {1, (100 * 60 + 5) * 75, "01 [100:05]"},
      {2, 1000 * 60 * 75, "02 [1000:00]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgramEntryText(c.track, c.frames), c.text) << c.track << " " << c.frames;
}

// A track with a title has it after its length; the others keep their texts.
TEST(ProgramEntryTextTest, ATitleFollowsTheLength) {
  DiscTitles.TrackTitles[3] = "Three";
  EXPECT_EQ(ProgramEntryText(3, 245 * 75), "03 [04:05] Three");
  EXPECT_EQ(ProgramEntryText(4, 245 * 75), "04 [04:05]");
  DiscTitles = TDiscTitles{};
}

TEST_F(ProgramEditorTest, ShowingListsTheDiscsTracks) {
  TListBox* tracks = List(1);
  ASSERT_EQ(tracks->count(), 6);
  EXPECT_EQ(tracks->item(0)->text(), "01 [01:01]");
  EXPECT_EQ(tracks->item(5)->text(), "06 [06:06]");
}

TEST_F(ProgramEditorTest, EachClickOnATrackAppendsIt) {
  for (int row : {1, 4, 1, 1})
    ClickRow(List(1), row);
  EXPECT_EQ(Program(), (std::vector<int>{2, 5, 2, 2}));
  EXPECT_EQ(List(2)->item(1)->text(), "05 [05:05]");
  EXPECT_EQ(ProgramList.Index, 2);
}

TEST_F(ProgramEditorTest, AddButtonAppendsTheSelectedTrackAgain) {
  QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  EXPECT_EQ(Program(), std::vector<int>{}) << "no track selected";
  ClickRow(List(1), 3);
  QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  EXPECT_EQ(Program(), (std::vector<int>{4, 4, 4}));
}

TEST_F(ProgramEditorTest, ArrowKeysInTheTrackListAppendEachTrackPassed) {
  ClickRow(List(1), 0);
  List(1)->setFocus();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
    QTest::keyClick(List(1), key);
  EXPECT_EQ(Program(), (std::vector<int>{1, 2, 3, 2}));
  // Up to the first track adds it; Up there again moves nothing and adds nothing.
  QTest::keyClick(List(1), Qt::Key_Up);
  QTest::keyClick(List(1), Qt::Key_Up);
  EXPECT_EQ(Program(), (std::vector<int>{1, 2, 3, 2, 1}));
}

TEST_F(ProgramEditorTest, ClickOnAnEntryRemovesItAndSelectsTheOneInItsPlace) {
  for (int row : {0, 1, 2})
    ClickRow(List(1), row);
  ClickRow(List(2), 1);
  EXPECT_EQ(Program(), (std::vector<int>{1, 3}));
  // The entry that was third now has the selection; selecting it removed nothing more.
  EXPECT_EQ(List(2)->ItemIndex(), 1);

  // The last entry: the new last one is selected.
  ClickRow(List(2), 1);
  EXPECT_EQ(Program(), std::vector<int>{1});
  EXPECT_EQ(List(2)->ItemIndex(), 0);
  ClickRow(List(2), 0);
  EXPECT_EQ(Program(), std::vector<int>{});
  EXPECT_EQ(List(2)->ItemIndex(), -1);
  // Index points past the end now; only the player moves it.
  EXPECT_EQ(ProgramList.Index, 2);
}

TEST_F(ProgramEditorTest, DeleteButtonRemovesTheSelectedEntry) {
  for (int row : {5, 4, 3})
    ClickRow(List(1), row);
  QTest::mouseClick(Button(EditorButton::Delete), Qt::LeftButton);
  EXPECT_EQ(Program(), (std::vector<int>{6, 5, 4})) << "no entry selected";
  ClickRow(List(2), 0);
  EXPECT_EQ(Program(), (std::vector<int>{5, 4}));
  QTest::mouseClick(Button(EditorButton::Delete), Qt::LeftButton);
  EXPECT_EQ(Program(), std::vector<int>{4});
  EXPECT_EQ(List(2)->ItemIndex(), 0);
  EXPECT_EQ(ProgramList.Index, 2);
}

TEST_F(ProgramEditorTest, ArrowKeysInTheProgramListRemoveEachEntryReached) {
  for (int row : {0, 1, 2, 3, 4})
    ClickRow(List(1), row);
  ClickRow(List(2), 1);
  ASSERT_EQ(Program(), (std::vector<int>{1, 3, 4, 5}));
  List(2)->setFocus();
  QTest::keyClick(List(2), Qt::Key_Down);
  EXPECT_EQ(Program(), (std::vector<int>{1, 3, 5}));
  // On the last entry Down moves nothing and removes nothing.
  QTest::keyClick(List(2), Qt::Key_Down);
  EXPECT_EQ(Program(), (std::vector<int>{1, 3, 5}));
  QTest::keyClick(List(2), Qt::Key_Up);
  EXPECT_EQ(Program(), (std::vector<int>{1, 5}));
}

TEST_F(ProgramEditorTest, TheHundredAndFirstAdditionChangesNothing) {
  ClickRow(List(1), 3);
  for (int i = 1; i < kProgramSlots; ++i)
    QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  ASSERT_EQ(ProgramList.Count, 100);
  ClickRow(List(1), 1);
  QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  EXPECT_EQ(Program(), std::vector<int>(100, 4));
  // A full program still takes deletions, and then an addition.
  ClickRow(List(2), 99);
  ClickRow(List(1), 1);
  EXPECT_EQ(ProgramList.Count, 100);
  EXPECT_EQ(ProgramList.Items[99], 2);
}

TEST_F(ProgramEditorTest, WithoutADiscNothingCanBeAdded) {
  editor_.hide();
  Tracks.Count = 0;
  editor_.show();
  EXPECT_EQ(List(1)->count(), 0);
  QTest::mouseClick(Button(EditorButton::Add), Qt::LeftButton);
  EXPECT_EQ(ProgramList.Count, 0);
}

TEST_F(ProgramEditorTest, ReopenedAfterADiscChangeShowsNewTracksAndTheOldProgram) {
  for (int row : {5, 0})
    ClickRow(List(1), row);
  editor_.hide();
  Tracks.Count = 2;
  Tracks.Entries[1].LengthFrames = 75 * 3;
  editor_.show();
  ASSERT_EQ(List(1)->count(), 2);
  EXPECT_EQ(List(1)->item(0)->text(), "01 [00:03]");
  ASSERT_EQ(List(2)->count(), 2);
  EXPECT_EQ(List(2)->item(0)->text(), "06 [06:06]");
  EXPECT_EQ(List(2)->item(1)->text(), "01 [01:01]");
  EXPECT_EQ(ProgramList.Count, 2);
}

TEST_F(ProgramEditorTest, CloseButtonHidesTheEditorAndClearsItsFlag) {
  // The editor stands in for the program's.
  Form5 = &editor_;
  EXPECT_TRUE(EditorShown());
  QTest::mouseClick(Button(EditorButton::Close), Qt::LeftButton);
  EXPECT_FALSE(EditorShown());
  EXPECT_FALSE(editor_.isVisible());
  Form5 = nullptr;
}

TEST_F(ProgramEditorTest, ControlsCarryTheirHints) {
  const std::pair<QWidget*, const char*> hints[] = {
      {Button(EditorButton::Close), "Close"},     {List(1), "Click to add a track"},
      {Button(EditorButton::Add), "Add a track"}, {Button(EditorButton::Delete), "Delete a track"},
      {List(2), "Click to delete a track"},
  };
  for (const auto& [control, hint] : hints)
    EXPECT_EQ(control->toolTip(), hint);
}

}  // namespace
