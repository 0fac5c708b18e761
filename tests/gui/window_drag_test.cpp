// Dragging a borderless window by its picture: the left button grabs a point, and the window
// and the side window that travels with it follow the cursor by the same distance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "windows/parts/window_drag.h"

namespace {

// A main window whose picture covers it, and a side window moved along with it.
class DragFixture : public testing::Test {
 protected:
  void SetUp() override {
    form_.setWindowFlags(Qt::FramelessWindowHint);
    form_.setGeometry(100, 100, 210, 210);
    picture_ = new TPicture(&form_);
    picture_->setGeometry(0, 0, 210, 210);
    side_.setWindowFlags(Qt::FramelessWindowHint);
    side_.setGeometry(320, 142, 100, 60);
    const auto moveBy = [this](int DX, int DY) {
      form_.move(form_.pos() + QPoint(DX, DY));
      side_.move(side_.pos() + QPoint(DX, DY));
    };
    QObject::connect(
        picture_, &TPicture::MouseDown, &form_,
        [this](Qt::MouseButton Button, int X, int Y) { DragMouseDown(drag_, Button, X, Y); });
    QObject::connect(picture_, &TPicture::MouseMove, &form_,
                     [this, moveBy](int X, int Y) { DragMouseMove(drag_, X, Y, moveBy); });
    QObject::connect(picture_, &TPicture::MouseUp, &form_, [this, moveBy](Qt::MouseButton Button) {
      DragMouseUp(drag_, Button, moveBy);
    });
    form_.show();
    side_.show();
  }

  // The mouse as the window system reports it: the cursor's screen position turned into the
  // picture's coordinates where the window is now.
  void Send(QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, QPoint Screen) {
    QMouseEvent event(Type, picture_->mapFromGlobal(Screen), Screen, Button, Held, Qt::NoModifier);
    QApplication::sendEvent(picture_, &event);
  }

  QWidget form_;
  QWidget side_;
  TPicture* picture_ = nullptr;
  TDragState drag_;
};

TEST_F(DragFixture, LeftDragMovesBothWindowsWithTheCursor) {
  const QPoint formAt = form_.pos();
  const QPoint sideAt = side_.pos();
  const QPoint grab(110, 115);
  Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
  EXPECT_TRUE(drag_.FDragging);
  EXPECT_EQ(QPoint(drag_.FDragX, drag_.FDragY), QPoint(10, 15));

  // Each move's position is taken against the window already moved by the previous one.
  for (const QPoint cursor : {QPoint(140, 95), QPoint(150, 105), QPoint(60, 300)}) {
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, cursor);
    EXPECT_EQ(form_.pos(), formAt + (cursor - grab));
    EXPECT_EQ(side_.pos(), sideAt + (cursor - grab));
  }
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(60, 300));
  EXPECT_FALSE(drag_.FDragging);
  const QPoint dropped = form_.pos();

  // After the release, moves (with another button held) no longer drag.
  Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(0, 0));
  EXPECT_EQ(form_.pos(), dropped);
  EXPECT_EQ(side_.pos(), sideAt + (dropped - formAt));
}

TEST_F(DragFixture, RightButtonDoesNotDrag) {
  const QPoint formAt = form_.pos();
  const QPoint sideAt = side_.pos();
  Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(110, 115));
  EXPECT_FALSE(drag_.FDragging);
  Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(150, 150));
  EXPECT_EQ(form_.pos(), formAt);
  EXPECT_EQ(side_.pos(), sideAt);
}

TEST_F(DragFixture, RightReleaseDuringALeftDragKeepsDragging) {
  const QPoint formAt = form_.pos();
  Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(110, 115));
  Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, QPoint(110, 115));
  Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(130, 125));
  EXPECT_EQ(form_.pos(), formAt + QPoint(20, 10));
}

TEST_F(DragFixture, DoubleClickIsReportedAndStillGrabs) {
  QSignalSpy doubleClicks(picture_, &TPicture::DblClick);
  QTest::mouseDClick(picture_, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  EXPECT_EQ(doubleClicks.count(), 1);
  drag_ = TDragState{};
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, form_.pos() + QPoint(5, 6));
  EXPECT_TRUE(drag_.FDragging);
  EXPECT_EQ(QPoint(drag_.FDragX, drag_.FDragY), QPoint(5, 6));
}

}  // namespace
