/*
 * Owns the visualization window and its X connection, and repaints it from stored state. Render
 * takes in new samples, advances the bars and calls Show; Show draws into the back buffer, copies
 * it to the window and flushes. HandleEvents also calls Show after an expose or a resize, which
 * repaints the last frame without moving the bars.
 */
#include "plugins/vis_velora/scope_window.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "plugins/vis_velora/x_window.h"

namespace vis_velora {

namespace {

constexpr int kDefaultWidth = 480, kDefaultHeight = 300;
constexpr int kMinWidth = 160, kMinHeight = 100;
constexpr char kTitle[] = "Velora Visualization";

}  // namespace

// The connection is checked before construction because the painter's initializer already reads
// the screen's visual from it.
std::unique_ptr<ScopeWindow> ScopeWindow::Open(const Settings& Choice, uintptr_t Parent) {
  Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<ScopeWindow>(new ScopeWindow(connection, Choice, Parent));
}

// painter_ is built from screen_, so screen_ has to stay declared before it in the class.
ScopeWindow::ScopeWindow(Display* Connection, const Settings& Choice, uintptr_t Parent)
    : display_(Connection),
      screen_(XDefaultScreen(Connection)),
      settings_(Choice),
      painter_(Connection, screen_) {
  painter_.SetScheme(SchemeOf(settings_.colours));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = painter_.Background();
  // StructureNotifyMask brings the ConfigureNotify events that HandleEvents resizes on;
  // ClientMessage needs no mask.
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Place place = PlaceBeside(display_, screen_, Parent, kDefaultWidth, kDefaultHeight);
  window_ = XCreateWindow(display_, XRootWindow(display_, screen_), place.x, place.y, kDefaultWidth,
                          kDefaultHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask, &attributes);
  deleteWindow_ = NameWindow(display_, window_, kTitle);
  XSizeHints sizeHints{};
  // Without PPosition the window manager is free to place the window itself.
  sizeHints.flags = PSize | PMinSize | (place.chosen ? PPosition : 0);
  sizeHints.x = place.x;
  sizeHints.y = place.y;
  sizeHints.width = kDefaultWidth;
  sizeHints.height = kDefaultHeight;
  sizeHints.min_width = kMinWidth;
  sizeHints.min_height = kMinHeight;
  XSetWMNormalHints(display_, window_, &sizeHints);

  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // Expose events come whole from the back buffer; copies raise none of their own.
  XSetGraphicsExposures(display_, gc_, False);
  // Makes the first back buffer, since width_ and height_ are still 0. It needs window_ and has to
  // come before any Show.
  Resize(kDefaultWidth, kDefaultHeight);
  XMapWindow(display_, window_);
  XFlush(display_);
}

// The server objects go while the connection is open. painter_ is destroyed after this body, when
// display_ is already closed, so its destruction must not make Xlib calls.
ScopeWindow::~ScopeWindow() {
  XFreePixmap(display_, backBuffer_);
  XFreeGC(display_, gc_);
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

int ScopeWindow::Fd() const {
  return XConnectionNumber(display_);
}

void ScopeWindow::Resize(int Width, int Height) {
  // A window is at least one pixel each way, whatever the window manager did.
  Width = std::max(Width, 1);
  // The server rejects a pixmap with a zero side.
  Height = std::max(Height, 1);
  if (Width == width_ && Height == height_) return;
  if (backBuffer_ != 0) XFreePixmap(display_, backBuffer_);
  width_ = Width;
  height_ = Height;
  // XCopyArea requires equal depths, and the window takes its depth from the root. The new
  // pixmap's contents are undefined until the next Show.
  backBuffer_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_),
                              static_cast<unsigned>(XDefaultDepth(display_, screen_)));
}

bool ScopeWindow::HandleEvents() {
  bool expose = false;
  // Drains the queue completely: events Xlib has already read no longer make the descriptor
  // readable, so a host that waits on it could miss them.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case Expose: expose = true; break;
      case ConfigureNotify:
        // A mere move also arrives as ConfigureNotify and needs no repaint. Repaints are gathered
        // in expose, so a burst of events costs one Show.
        if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
          Resize(event.xconfigure.width, event.xconfigure.height);
          expose = true;
        }
        break;
      case ClientMessage:
        if (event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
          return false;
        }
        break;
      default: break;
    }
  }
  if (expose) Show();
  return true;
}

void ScopeWindow::Render(const unsigned char (&WaveformData)[2][576]) {
  // One copy, so that the frame holds still while the player writes the next one.
  for (int channel = 0; channel < 2; ++channel) {
    // Only the first 288 of the 576 entries are taken.
    std::copy_n(WaveformData[channel], kSampleCount, frame_[channel].begin());
  }
  analyser_.Analyse(frame_[0].data(), left_);
  analyser_.Analyse(frame_[1].data(), right_);
  // Each call moves the fall-off by one frame, so its speed follows the rate of Render: a full bar
  // needs 34 silent frames to reach 0.
  bars_.Update(left_, right_);
  Show();
}

void ScopeWindow::Show() {
  painter_.Paint(backBuffer_, gc_, width_, height_, settings_.view, frame_, bars_);
  XCopyArea(display_, backBuffer_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_), 0, 0);
  // Without the flush the requests could wait in Xlib's buffer until a later call.
  XFlush(display_);
}

}  // namespace vis_velora
