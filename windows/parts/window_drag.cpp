#include "windows/parts/window_drag.h"

#include <QMouseEvent>
#include <QWindow>

TPicture::TPicture(QWidget* Parent) : QLabel(Parent) {}

// A label passes presses on to its parent unless it takes them; taking the press also makes
// Qt grab the mouse for it while the button is held, so moves outside the window keep coming.
void TPicture::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  emit MouseDown(Event->button(), at.x(), at.y());
  Event->accept();
}

void TPicture::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  emit MouseMove(at.x(), at.y());
  Event->accept();
}

void TPicture::mouseReleaseEvent(QMouseEvent* Event) {
  emit MouseUp(Event->button());
  Event->accept();
}

// Qt reports the second press of a double click as a double click alone; it is a press as
// well (DblClick first, then MouseDown), so a quick second click still grabs the picture.
void TPicture::mouseDoubleClickEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  emit DblClick();
  emit MouseDown(Event->button(), at.x(), at.y());
  Event->accept();
}

void DragMouseDown(TDragState& State, Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::LeftButton) return;
  State.FDragging = true;
  State.FDragX = X;
  State.FDragY = Y;
  State.moved_ = false;
  State.systemMove_ = false;
}

void DragMouseMove(TDragState& State, int X, int Y,
                   const std::function<void(int DX, int DY)>& MoveBy) {
  if (State.FDragging) MoveBy(X - State.FDragX, Y - State.FDragY);
}

void DragMouseUp(TDragState& State, Qt::MouseButton Button,
                 const std::function<void(int DX, int DY)>& MoveBy) {
  if (Button != Qt::LeftButton) return;
  State.FDragging = false;
  MoveBy(0, 0);
}

void ConnectDrag(TPicture* Picture, TDragState& State,
                 const std::function<void(int DX, int DY)>& MoveBy) {
  QObject::connect(
      Picture, &TPicture::MouseDown, Picture,
      [&State](Qt::MouseButton Button, int X, int Y) { DragMouseDown(State, Button, X, Y); });
  QObject::connect(Picture, &TPicture::MouseMove, Picture, [Picture, &State, MoveBy](int X, int Y) {
    if (State.FDragging && !State.moved_) {
      State.moved_ = true;
      QWindow* window = Picture->window()->windowHandle();
      if (window != nullptr && window->startSystemMove()) {
        State.FDragging = false;
        State.systemMove_ = true;
        return;
      }
    }
    DragMouseMove(State, X, Y, MoveBy);
  });
  QObject::connect(Picture, &TPicture::MouseUp, Picture, [&State, MoveBy](Qt::MouseButton Button) {
    DragMouseUp(State, Button, MoveBy);
  });
}
