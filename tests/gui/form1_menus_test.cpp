// The main window's menus: the track menu and the playback-mode menu as each press builds
// them, what a choice does, the states in which their buttons do nothing, and the main menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "player/player_commands.h"
#include "player/track_table.h"
#include "tests/gui/form1_fixture.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/parts/tray_icon.h"

namespace {

using Form1Menus = LoadedForm1Test;

// The texts are as stored: an '&' written as "&&" stays doubled, and a separator gives an empty
// string.
std::vector<std::string> Captions(const QMenu* Menu) {
  std::vector<std::string> captions;
  for (const QAction* item : Menu->actions())
    captions.push_back(item->text().toStdString());
  return captions;
}

// The number each item carries, a track or a mode. An item without data gives 0.
std::vector<int> Tags(const QMenu* Menu) {
  std::vector<int> tags;
  for (const QAction* item : Menu->actions())
    tags.push_back(item->data().toInt());
  return tags;
}

TEST_F(Form1Menus, TrackMenuMarksTheCurrentTrack) {
  // Nothing plays here: the mark has to follow CurrentTrack alone. Marked and unmarked captions
  // both start with two characters, so the numbers line up.
  CurrentTrack = 2;
  QMenu* menu = Form1->BuildTrackMenu();

  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"  01", "> 02", "  03"}));
  EXPECT_EQ(Tags(menu), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(menu->parent(), Form1);
  for (const QAction* item : menu->actions())
    EXPECT_TRUE(ShowsPicture(item->icon(), ":/images/mark_track.png"))
        << item->text().toStdString();
  // The menu was never shown, so no choice discards it. Without this it would live as long as
  // Form1, its parent.
  delete menu;
}

// With titles, each follows its track's number; a track without one keeps its number alone, and
// an '&' of a title stays an '&' (doubled, it marks no shortcut key).
// Titles in any script (Japanese, Icelandic, typographic quotes) as they are.
TEST_F(Form1Menus, TrackMenuShowsTitlesAfterTheNumbers) {
  CurrentTrack = 2;
  DiscTitles.TrackTitles[1] = "Rock & Roll";
  DiscTitles.TrackTitles[3] = "ヴォーカル — “Ágætis”";
  QMenu* menu = Form1->BuildTrackMenu();
  // Cleared before the checks: the captions must keep their text without the table, and no title
  // is left for a later test even when a check fails.
  DiscTitles = TDiscTitles{};

  EXPECT_EQ(Captions(menu),
            (std::vector<std::string>{"  01 Rock && Roll", "> 02", "  03 ヴォーカル — “Ágætis”"}));
  delete menu;
}

TEST_F(Form1Menus, TrackButtonPopsUpAtItsCornerAndTheChoicePlays) {
  // Becomes null by itself when the menu is deleted, which the last check relies on.
  QPointer<QMenu> shown;
  const bool poppedUp =
      WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Track), Qt::LeftButton); },
                       [&](QMenu* menu) {
                         shown = menu;
                         EXPECT_EQ(menu->pos(), ScreenTopLeft(Button(MainButton::Track)));
                         EXPECT_EQ(Captions(menu).at(0), "> 01");
                         // Items count from 0, so 2 is the caption "  03" and track 3 must play.
                         Choose(menu, 2);
                       });

  ASSERT_TRUE(poppedUp);
  EXPECT_EQ(CurrentTrack, 3);
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPAUSE"));
  // Discarded after the choice.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The menu is deleted through a posted event. The call above carries that out now instead of
  // waiting for the event loop.
  EXPECT_TRUE(shown.isNull());
}

TEST_F(Form1Menus, ModeMenuMarksTheModeWithItsPictures) {
  PlayMode = pmRepeatAll;
  QMenu* menu = Form1->BuildModeMenu();

  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"  Normal", "  Repeat one", "> Repeat all",
                                                      "  Random", "  Program"}));
  // The tags are the mode values themselves, in the order of the captions.
  EXPECT_EQ(Tags(menu),
            (std::vector<int>{pmNormal, pmRepeatOne, pmRepeatAll, pmRandom, pmProgram}));
  // One picture for each item in menu order; the two repeat modes share theirs.
  const char* marks[] = {":/images/mark_normal.png", ":/images/mark_repeat.png",
                         ":/images/mark_repeat.png", ":/images/mark_random.png",
                         ":/images/mark_program.png"};
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(ShowsPicture(menu->actions()[i]->icon(), marks[i])) << marks[i];
  delete menu;
}

TEST_F(Form1Menus, AnotherModeGoesOnPlaying) {
  // The device's clock stays still through the whole test, so the track cannot run on by itself
  // and any change of state or track would come from the choice.
  PlayStalled(2);
  const bool poppedUp =
      WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Mode), Qt::LeftButton); },
                       [&](QMenu* menu) {
                         EXPECT_EQ(menu->pos(), ScreenTopLeft(Button(MainButton::Mode)));
                         // Item 3 is Random, the fourth caption of the mode menu.
                         Choose(menu, 3);
                       });

  ASSERT_TRUE(poppedUp);
  EXPECT_EQ(PlayMode, pmRandom);
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_EQ(CurrentTrack, 2);
  EXPECT_FALSE(Form5->isVisible());
}

TEST_F(Form1Menus, ProgramStopsAndOpensTheEditorInsteadOfTheEffectsPanel) {
  // The effects panel is opened first, so that the choice of Program has a window to replace.
  QTest::mouseClick(Button(MainButton::Output), Qt::LeftButton);
  ASSERT_TRUE(Form4->isVisible());
  PlayStalled(2);
  LetDevicePlay();  // the stop's handshake needs the stream to move

  const bool poppedUp =
      WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Mode), Qt::LeftButton); },
                       [&](QMenu* menu) { Choose(menu, 4); });

  ASSERT_TRUE(poppedUp);
  EXPECT_EQ(PlayMode, pmProgram);
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_TRUE(ShowsPicture(Button(MainButton::PlayStop)->icon(), ":/BMPPLAY"));
  EXPECT_FALSE(Form4->isVisible());
  EXPECT_FALSE(EffectsPanelShown());
  EXPECT_TRUE(Form5->isVisible());
  EXPECT_TRUE(EditorShown());
  // The same offset from the main window as the effects panel's, so Form5 takes over the panel's
  // place.
  EXPECT_EQ(Form5->pos(), Form1->pos() + QPoint(220, 42));
}

// One button pressed in one state; the name becomes the last part of the test's name.
struct IdleCase {
  const char* name;
  TPlayState state;
  MainButton button;
};

class MenuButtonsIdle : public LoadedForm1Test, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(MenuButtonsIdle, PopNothingUp) {
  Form1->Timer1.stop();  // the state stays as set
  PlayState = GetParam().state;
  // Inspect is empty because no menu is expected. If one did open, the helper would close it and
  // return true, so the test would fail instead of hanging in the menu.
  EXPECT_FALSE(WithPoppedUpMenu(
      [&] { QTest::mouseClick(Button(GetParam().button), Qt::LeftButton); }, [](QMenu*) {}));
  // The press must not change the state either, for example by starting to play.
  EXPECT_EQ(PlayState, GetParam().state);
}

// Three states, each with both buttons, make the six cases.
const IdleCase kIdleCases[] = {
    {"ModeNoDisc", psNoDisc, MainButton::Mode},
    {"TrackNoDisc", psNoDisc, MainButton::Track},
    {"ModeTrackEnd", psTrackEnd, MainButton::Mode},
    {"TrackTrackEnd", psTrackEnd, MainButton::Track},
    {"ModeReadError", psReadError, MainButton::Mode},
    {"TrackReadError", psReadError, MainButton::Track},
};

// The names read like States/MenuButtonsIdle.PopNothingUp/ModeNoDisc.
INSTANTIATE_TEST_SUITE_P(States, MenuButtonsIdle, ::testing::ValuesIn(kIdleCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Form1Menus, MainMenuInItsOrderAtTheVeloraButton) {
  const bool poppedUp =
      WithPoppedUpMenu([&] { QTest::mouseClick(Button(MainButton::Velora), Qt::LeftButton); },
                       [&](QMenu* menu) {
                         // Unlike the track and mode menus, which are built anew, this is one
                         // lasting menu of the window. It can therefore still be read below after
                         // the helper has closed it.
                         EXPECT_EQ(menu, Form1->PopupMenu1);
                         EXPECT_EQ(menu->pos(), ScreenTopLeft(Button(MainButton::Velora)));
                       });
  ASSERT_TRUE(poppedUp);

  const QList<QAction*> items = Form1->PopupMenu1->actions();
  EXPECT_EQ(
      Captions(Form1->PopupMenu1),
      (std::vector<std::string>{"Option...", "", "Visual Plug ", "Start/Stop Visual Plug",
                                "Config Visual Plug", "", "Rip disc...", "", "Help", "About...", "",
                                "Email for help", "Go Velora's home", "", "Exit"}));
  // These are the places of the empty captions above. An item that merely lacks a text would look
  // the same there, so its kind is checked as well.
  for (int separator : {1, 5, 7, 10, 13})
    EXPECT_TRUE(items[separator]->isSeparator()) << separator;
  EXPECT_EQ(items[2]->menu(), Form1->VisualPlugMenu);
  // The tray icon must open the very same menu object, not a copy, so that both places show the
  // same items.
  EXPECT_EQ(Form1->TrayIcon1->PopupMenu, Form1->PopupMenu1);
}

TEST_F(Form1Menus, ExitClosesTheWindowAndStops) {
  PlayStalled(1);
  // Closing the window stops the player, and that stop waits for the stream, which needs a running
  // device clock.
  LetDevicePlay();
  // Fires the menu item directly, without opening the menu.
  Form1->Exit1->trigger();

  EXPECT_FALSE(Form1->isVisible());
  EXPECT_EQ(PlayState, psStopped);
  EXPECT_FALSE(Form1->TrayIcon1->Active());
}

}  // namespace
