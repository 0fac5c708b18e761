// The star as a screen reader and the keyboard meet it: each button named by its bare hint,
// the hint ending in its key, the window a window; Tab goes round every button, and the keys
// reach the commands without a press of the mouse.
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "player/player_commands.h"
#include "tests/gui/form1_fixture.h"
#include "windows/main/main_window.h"

namespace {

// The main window shown and active, as keys find it.
class Form1Keys : public Form1Test {
 protected:
  void StartActive() {
    StartPlayer();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
};

TEST_F(Form1Keys, EachButtonIsNamedByItsHintThatEndsWithItsKey) {
  StartPlayer();
  const std::tuple<MainButton, const char*, const char*> buttons[] = {
      {MainButton::PlayStop, "Play/stop", "Play/stop (Space)"},
      {MainButton::Reverse, "Reverse", "Reverse (Left)"},
      {MainButton::Fast, "Fast", "Fast (Right)"},
      {MainButton::NextTrack, "Next track", "Next track (N)"},
      {MainButton::PreviousTrack, "Previous track", "Previous track (P)"},
      {MainButton::Minimize, "Minimize Velora", "Minimize Velora"},
      {MainButton::Tray, "Open/close tray", "Open/close tray (Eject)"},
      {MainButton::Output, "Output option", "Output option (E)"},
      {MainButton::Mode, "Playback mode", "Playback mode (M)"},
      {MainButton::Track, "Select track", "Select track (T)"},
      {MainButton::Velora, "Velora", "Velora (Menu)"},
  };
  for (const auto& [which, name, hint] : buttons) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Button(which));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), name);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(Button(which)->toolTip(), hint);
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1)->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name), "VELORA");
}

TEST_F(Form1Keys, TabGoesRoundEveryButtonOnce) {
  StartActive();
  QSet<QWidget*> seen;
  QWidget* first = Button(MainButton::Velora);
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 11; ++i) {
    seen.insert(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(seen.size(), 11);
  EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(Form1Keys, SpacePlaysAndSStopsWhicheverButtonHasTheFocus) {
  StartActive();
  LoadDiscByTimer();
  ASSERT_EQ(PlayState, psStopped);
  Button(MainButton::Fast)->setFocus(Qt::TabFocusReason);
  // Space plays even with another button focused: it is the player's key, not the button's.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(PlayState, psPlaying);
  EXPECT_EQ(CurrentTrack, 1);
  LetDevicePlay();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
  EXPECT_EQ(PlayState, psStopped);
}

}  // namespace
