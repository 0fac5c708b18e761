// TTrayIcon over the notification-area layer: which calls reach the area, what the icon
// record holds, and how the area's mouse notifications become the component's events.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/message_loop.h"
#include "tests/support/wait_until.h"
#include "windows/parts/tray_icon.h"

namespace {

struct ShellCall {
  uint32_t message;
  NOTIFYICONDATA data;
};

// The notification area replaced by a recorder of the calls it gets.
class TrayFixture : public testing::Test {
 protected:
  void SetUp() override {
    SetShellNotifyIcon([this](uint32_t Message, const NOTIFYICONDATA& Data) {
      calls_.push_back({Message, Data});
      return true;
    });
  }
  void TearDown() override { SetShellNotifyIcon({}); }

  // The icon's notification for one mouse message, as the area sends it to the record's target.
  static void Notify(const NOTIFYICONDATA& Data, uint32_t Mouse) {
    Data.hWnd->SendMessage(Data.uCallbackMessage, Data.uID, static_cast<LPARAM>(Mouse));
  }

  std::vector<ShellCall> calls_;
};

TEST_F(TrayFixture, ActiveAddsTheIconOnceAndRemovesItOnce) {
  QObject owner;
  TTrayIcon tray(&owner);
  QMenu menu;
  tray.PopupMenu = &menu;
  tray.SetToolTip("Velora");
  tray.SetActive(true);
  tray.SetActive(true);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].message, NIM_ADD);
  const NOTIFYICONDATA data = calls_[0].data;  // a copy: the list grows below
  EXPECT_EQ(data.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  EXPECT_EQ(data.uFlags, 7u);
  EXPECT_EQ(data.uCallbackMessage, 1025u);
  EXPECT_EQ(data.uID, 0u);
  EXPECT_NE(data.hWnd, nullptr);
  EXPECT_STREQ(data.szTip, "Velora");
  // A StatusNotifierItem host opens the menu at the icon itself.
  EXPECT_EQ(data.hMenu, &menu);

  tray.SetActive(false);
  tray.SetActive(false);
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[1].message, NIM_DELETE);
  EXPECT_EQ(calls_[1].data.hWnd, data.hWnd);
}

TEST_F(TrayFixture, ChangesWhileInactiveReachTheAreaOnlyWithTheNextAdd) {
  QObject owner;
  TTrayIcon tray(&owner);
  QPixmap picture(16, 16);
  picture.fill(Qt::red);
  tray.SetIcon(QIcon(picture));
  tray.SetToolTip("Velora");
  EXPECT_TRUE(calls_.empty());

  tray.SetActive(true);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_STREQ(calls_[0].data.szTip, "Velora");
  EXPECT_EQ(calls_[0].data.hIcon.cacheKey(), tray.Icon().cacheKey());

  tray.SetToolTip("Velora - track 3");
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[1].message, NIM_MODIFY);
  EXPECT_STREQ(calls_[1].data.szTip, "Velora - track 3");
}

TEST_F(TrayFixture, DestroyedWhileActiveRemovesTheIcon) {
  {
    QObject owner;
    TTrayIcon tray(&owner);
    tray.SetActive(true);
  }
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[1].message, NIM_DELETE);
}

struct ToolTipCase {
  const char* name;
  std::string given;
  std::string kept;
  std::string field;  // what the record's 64-byte tip field holds
};

void PrintTo(const ToolTipCase& Case, std::ostream* Out) {
  *Out << Case.name;
}

class ToolTipCases : public TrayFixture, public testing::WithParamInterface<ToolTipCase> {};

TEST_P(ToolTipCases, KeepsTheFirst62Characters) {
  QObject owner;
  TTrayIcon tray(&owner);
  tray.SetActive(true);
  tray.SetToolTip(GetParam().given);
  EXPECT_EQ(tray.ToolTip(), GetParam().kept);
  ASSERT_EQ(calls_.back().message, NIM_MODIFY);
  EXPECT_EQ(std::string(calls_.back().data.szTip), GetParam().field);
}

std::string Repeated(const std::string& Piece, int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += Piece;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Tips, ToolTipCases,
    testing::Values(
        ToolTipCase{"Seventy", Repeated("0123456789", 7), Repeated("0123456789", 6) + "01",
                    Repeated("0123456789", 6) + "01"},
        ToolTipCase{"SixtyTwo", Repeated("ab", 31), Repeated("ab", 31), Repeated("ab", 31)},
        ToolTipCase{"Short", "Velora", "Velora", "Velora"},
        // 62 two-byte characters do not fit the 64-byte field: it is cut between characters.
        ToolTipCase{"SeventyAccented", Repeated("\xC3\xA9", 70), Repeated("\xC3\xA9", 62),
                    Repeated("\xC3\xA9", 31)}),
    [](const testing::TestParamInfo<ToolTipCase>& Case) { return std::string(Case.param.name); });

TEST_F(TrayFixture, DoubleClickAsTheAreaReportsItGivesTwoClicksAndOneDoubleClick) {
  QObject owner;
  TTrayIcon tray(&owner);
  int clicks = 0;
  int doubleClicks = 0;
  tray.OnClick = [&](QObject* Sender) {
    EXPECT_EQ(Sender, &tray);
    ++clicks;
  };
  tray.OnDblClick = [&](QObject* Sender) {
    EXPECT_EQ(Sender, &tray);
    ++doubleClicks;
  };
  tray.SetActive(true);
  for (uint32_t mouse : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, 512u, 513u})
    Notify(calls_[0].data, mouse);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(TrayFixture, RightClickOpensThePopupMenuAtTheCursorThenReportsIt) {
  QObject owner;
  TTrayIcon tray(&owner);
  QMenu menu;
  bool chosen = false;
  QObject::connect(menu.addAction("About..."), &QAction::triggered, [&] { chosen = true; });
  tray.PopupMenu = &menu;
  bool shown = false;
  QPoint shownAt;
  // Looks at the menu from inside its own loop once it is open, then chooses its item; gives
  // up (closing the menu, so the test fails instead of hanging) after 10 s.
  const QDeadlineTimer deadline(10000);
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (!menu.isVisible() && !deadline.hasExpired()) return;
    watcher.stop();
    shown = menu.isVisible();
    shownAt = menu.pos();
    if (shown) menu.actions().first()->trigger();
    menu.close();
  });
  watcher.start(1);
  int rightClicks = 0;
  tray.OnRightClick = [&](QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y) {
    ++rightClicks;
    EXPECT_EQ(Sender, &tray);
    EXPECT_EQ(Button, Qt::RightButton);
    EXPECT_EQ(Shift, Qt::NoModifier);
    EXPECT_EQ(QPoint(X, Y), QCursor::pos());
    EXPECT_TRUE(chosen);  // the menu's choice has run before
  };
  tray.SetActive(true);
  Notify(calls_[0].data, WM_RBUTTONUP);
  EXPECT_TRUE(shown);
  EXPECT_EQ(shownAt, QCursor::pos());
  EXPECT_TRUE(chosen);
  EXPECT_EQ(rightClicks, 1);
}

// The layer over QSystemTrayIcon: Qt reports a double click as a click, then the double
// click; the component's target gets release, double click, release through its queue.
TEST(NotifyIconLayer, QtActivationsArriveAsTheAreasMouseMessages) {
  QObject owner;
  TTrayIcon tray(&owner);
  int clicks = 0;
  int doubleClicks = 0;
  tray.OnClick = [&](QObject*) { ++clicks; };
  tray.OnDblClick = [&](QObject*) { ++doubleClicks; };
  QPixmap picture(16, 16);
  picture.fill(Qt::blue);
  tray.SetIcon(QIcon(picture));
  tray.SetToolTip("Velora");
  tray.SetActive(true);
  auto* icon = owner.findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->toolTip(), "Velora");

  emit icon->activated(QSystemTrayIcon::Trigger);
  emit icon->activated(QSystemTrayIcon::DoubleClick);
  EXPECT_EQ(clicks, 0);  // queued, as the area's notifications are
  HandleMessagesUntil([&] { return clicks >= 2 && doubleClicks >= 1; },
                      "the three queued notifications");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubleClicks, 1);

  tray.SetActive(false);
  EXPECT_EQ(owner.findChild<QSystemTrayIcon*>(), nullptr);
}

}  // namespace
