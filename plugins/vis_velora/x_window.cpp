/*
 * Labels a window for the window manager and works out where to open one beside another. Both
 * functions work only on the connection and ids they are given and keep no state between calls.
 * Nothing is mapped or moved here: applying the returned Place, and recognising the returned atom
 * in client messages, is left to the caller.
 */
#include "plugins/vis_velora/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vis_velora {

namespace {

constexpr int kGap = 8;

// Looks at the root's direct children only, so a window reparented into a window manager's frame
// is not found.
bool IsTopLevel(Display* Connection, Window Root, Window Candidate) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(Connection, Root, &root, &parent, &children, &count)) return false;
  const bool found = std::find(children, children + count, Candidate) != children + count;
  if (children) XFree(children);
  return found;
}

}  // namespace

Atom NameWindow(Display* Connection, Window Target, const char* Title) {
  XStoreName(Connection, Target, Title);
  XChangeProperty(Connection, Target, XInternAtom(Connection, "_NET_WM_NAME", False),
                  XInternAtom(Connection, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Title),
                  static_cast<int>(std::strlen(Title)));
  XClassHint classHint{};
  char resName[] = "vis_velora";
  char resClass[] = "Velora";
  classHint.res_name = resName;
  classHint.res_class = resClass;
  XSetClassHint(Connection, Target, &classHint);
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so an int would be
  // misread.
  const long pid = getpid();
  XChangeProperty(Connection, Target, XInternAtom(Connection, "_NET_WM_PID", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom deleteWindow = XInternAtom(Connection, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(Connection, Target, &deleteWindow, 1);
  return deleteWindow;
}

Place PlaceBeside(Display* Connection, int Screen, uintptr_t Parent, int Width, int Height) {
  const Window root = XRootWindow(Connection, Screen);
  const Window parent = static_cast<Window>(Parent);
  XWindowAttributes main{};
  if (parent == 0 || !IsTopLevel(Connection, root, parent) ||
      !XGetWindowAttributes(Connection, parent, &main))
    return {};
  const int screenWidth = XDisplayWidth(Connection, Screen);
  const int screenHeight = XDisplayHeight(Connection, Screen);
  Place place;
  place.chosen = true;
  place.x = main.x + main.width + kGap;
  // On a 1920 wide screen with main.x 1500, main.width 300 and Width 400, the right side would end
  // at 2208, so x becomes 1092.
  if (place.x + Width > screenWidth) place.x = std::max(0, main.x - kGap - Width);
  // The inner max keeps the upper bound from dropping below 0 for a window taller than the screen,
  // which std::clamp does not allow.
  place.y = std::clamp(main.y, 0, std::max(0, screenHeight - Height));
  return place;
}

}  // namespace vis_velora
