// Moving the borderless windows by their picture: the left button grabs a point of the
// picture, and the first mouse move hands the drag to the window system (a Wayland client
// cannot place its own windows; the compositor or the window manager moves them). Where the
// window system refuses, each mouse move moves the window (and the windows that travel with
// it) so that the point stays under the cursor.
#pragma once

#include <QLabel>
#include <cstdint>
#include <functional>

struct TDragState {
  bool FDragging = false;
  int32_t FDragX = 0;  // the press, in the picture's (= the window's) coordinates
  int32_t FDragY = 0;
  // The drag has had its first move; the window system took it over (it moves the window,
  // and the form moves its companions after it).
  bool moved_ = false;
  bool systemMove_ = false;
};

// Image1 of the shaped forms: a QLabel showing the picture that reports its mouse events, with
// positions in its own coordinates.
class TPicture : public QLabel {
  Q_OBJECT

 public:
  explicit TPicture(QWidget* Parent = nullptr);

 signals:
  void MouseDown(Qt::MouseButton Button, int X, int Y);
  void MouseMove(int X, int Y);
  void MouseUp(Qt::MouseButton Button);
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
};

// The three mouse handlers of a form's picture; MoveBy moves the form and its companions.
void DragMouseDown(TDragState& State, Qt::MouseButton Button, int X, int Y);
void DragMouseMove(TDragState& State, int X, int Y,
                   const std::function<void(int DX, int DY)>& MoveBy);
void DragMouseUp(TDragState& State, Qt::MouseButton Button,
                 const std::function<void(int DX, int DY)>& MoveBy);

// The three handlers wired to a form's picture: pressing, moving and releasing it drags the
// window the picture is drawn in, by the window system or else by MoveBy (which moves the
// windows that travel with it too).
void ConnectDrag(TPicture* Picture, TDragState& State,
                 const std::function<void(int DX, int DY)>& MoveBy);
