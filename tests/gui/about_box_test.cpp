// The About box: what it shows once shown, which of its pictures and labels open the home
// page, and that it closes by OK.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/gui/support/opened_urls.h"
#include "windows/about/about_box.h"

namespace {

// Drives the About box as a user would: each test gets its own form, not yet shown, finds controls
// by object name, sends them mouse or key events, then checks the form's state and the list of
// opened addresses. Tests call show() first, because the version and build texts are checked only
// after it.
class AboutBoxFixture : public testing::Test {
 protected:
  template <typename T>
  T* Child(const char* Name) {
    // Matches on both type and name, so a control of another class also gives null. The failed
    // check names the control but does not stop the test, and callers use the pointer unchecked.
    T* child = form_.findChild<T*>(Name);
    EXPECT_NE(child, nullptr) << Name;
    return child;
  }

  TForm6 form_;
  OpenedUrls opened_;
};

TEST_F(AboutBoxFixture, VersionAndBuildAreSetWhenShown) {
  EXPECT_EQ(form_.windowTitle(), "About");
  EXPECT_EQ(Child<QLabel>("Label3")->text(), "");
  // Overwritten before showing, so the "1.4" below can only come from show().
  Child<QLabel>("Label3")->setText("changed");
  form_.show();
  EXPECT_EQ(Child<QLabel>("Label3")->text(), "1.4");
  EXPECT_EQ(Child<QLabel>("Label7")->text(), "1013");
  EXPECT_EQ(form_.size(), QSize(398, 244));
  EXPECT_EQ(form_.minimumSize(), form_.maximumSize());
}

TEST_F(AboutBoxFixture, LinkAndBannerOpenTheHomePageAndTheBoxStaysOpen) {
  form_.show();
  auto* link = Child<QLabel>("Label5");
  EXPECT_FALSE(link->font().bold());
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Child<QLabel>("Image2")->cursor().shape(), Qt::PointingHandCursor);

  QTest::mouseClick(link, Qt::LeftButton);
  // ASSERT, since indexing an empty list below would be invalid.
  ASSERT_EQ(opened_.urls().size(), 1);
  EXPECT_EQ(opened_.urls()[0], QUrl(VELORA_HOME_PAGE));
  QTest::mouseClick(Child<QLabel>("Image2"), Qt::LeftButton);
  ASSERT_EQ(opened_.urls().size(), 2);
  EXPECT_EQ(opened_.urls()[1], QUrl(VELORA_HOME_PAGE));
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(AboutBoxFixture, LogoAndOtherButtonsOpenNothing) {
  form_.show();
  QTest::mouseClick(Child<QLabel>("Image1"), Qt::LeftButton);
  QTest::mouseClick(Child<QLabel>("Label5"), Qt::RightButton);
  // Pressed on the banner but released outside it: no click.
  auto* banner = Child<QLabel>("Image2");
  QTest::mousePress(banner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseRelease(banner, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 5));
  // One check covers all three gestures, as the list accumulates.
  EXPECT_TRUE(opened_.urls().isEmpty());
}

TEST_F(AboutBoxFixture, OkCloses) {
  form_.show();
  QTest::mouseClick(Child<QPushButton>("Button1"), Qt::LeftButton);
  EXPECT_FALSE(form_.isVisible());
  // Being hidden is not enough: a rejected dialog hides too.
  EXPECT_EQ(form_.result(), QDialog::Accepted);
}

TEST_F(AboutBoxFixture, NoticeCannotBeChanged) {
  form_.show();
  auto* memo = Child<QPlainTextEdit>("Memo1");
  const QString notice = memo->toPlainText();
  EXPECT_FALSE(notice.isEmpty());
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_FALSE(memo->isEnabled());
  QTest::keyClicks(memo, "typed");
  EXPECT_EQ(memo->toPlainText(), notice);
}

}  // namespace
