#include "plugins/vis_velora/scope_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vis_velora {

namespace {

constexpr int kDefaultWidth = 480, kDefaultHeight = 300;
constexpr int kMinWidth = 160, kMinHeight = 100;
constexpr char kTitle[] = "Velora Visualization";

void SetUtf8Property(Display* Connection, Window Target, const char* Name, const char* Value) {
  XChangeProperty(Connection, Target, XInternAtom(Connection, Name, False),
                  XInternAtom(Connection, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Value),
                  static_cast<int>(std::strlen(Value)));
}

}  // namespace

std::unique_ptr<ScopeWindow> ScopeWindow::Open(const Settings& Choice) {
  Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) return nullptr;
  return std::unique_ptr<ScopeWindow>(new ScopeWindow(connection, Choice));
}

ScopeWindow::ScopeWindow(Display* Connection, const Settings& Choice)
    : display_(Connection),
      screen_(XDefaultScreen(Connection)),
      settings_(Choice),
      painter_(Connection, screen_) {
  painter_.SetScheme(SchemeOf(settings_.colours));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = painter_.Background();
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  window_ = XCreateWindow(display_, XRootWindow(display_, screen_), 0, 0, kDefaultWidth,
                          kDefaultHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel | CWEventMask, &attributes);

  XStoreName(display_, window_, kTitle);
  SetUtf8Property(display_, window_, "_NET_WM_NAME", kTitle);
  XClassHint classHint{};
  char resName[] = "vis_velora";
  char resClass[] = "Velora";
  classHint.res_name = resName;
  classHint.res_class = resClass;
  XSetClassHint(display_, window_, &classHint);
  XSizeHints sizeHints{};
  sizeHints.flags = PSize | PMinSize;
  sizeHints.width = kDefaultWidth;
  sizeHints.height = kDefaultHeight;
  sizeHints.min_width = kMinWidth;
  sizeHints.min_height = kMinHeight;
  XSetWMNormalHints(display_, window_, &sizeHints);
  const long pid = getpid();
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display_, window_, &deleteWindow_, 1);

  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // Expose events come whole from the back buffer; copies raise none of their own.
  XSetGraphicsExposures(display_, gc_, False);
  Resize(kDefaultWidth, kDefaultHeight);
  XMapWindow(display_, window_);
  XFlush(display_);
}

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
  Height = std::max(Height, 1);
  if (Width == width_ && Height == height_) return;
  if (backBuffer_ != 0) XFreePixmap(display_, backBuffer_);
  width_ = Width;
  height_ = Height;
  backBuffer_ = XCreatePixmap(display_, window_, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_),
                              static_cast<unsigned>(XDefaultDepth(display_, screen_)));
}

bool ScopeWindow::HandleEvents() {
  bool expose = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case Expose: expose = true; break;
      case ConfigureNotify:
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
    std::copy_n(WaveformData[channel], kSampleCount, frame_[channel].begin());
  }
  analyser_.Analyse(frame_[0].data(), left_);
  analyser_.Analyse(frame_[1].data(), right_);
  bars_.Update(left_, right_);
  Show();
}

void ScopeWindow::Show() {
  painter_.Paint(backBuffer_, gc_, width_, height_, settings_.view, frame_, bars_);
  XCopyArea(display_, backBuffer_, window_, gc_, 0, 0, static_cast<unsigned>(width_),
            static_cast<unsigned>(height_), 0, 0);
  XFlush(display_);
}

}  // namespace vis_velora
