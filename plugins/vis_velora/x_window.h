// What vis_velora's two windows (the picture and the settings dialog) share on their own
// display connections: their names for the window manager, and where they open.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace vis_velora {

// The title (WM_NAME and _NET_WM_NAME), the class ("vis_velora", "Velora"), the process id
// and the close box (WM_DELETE_WINDOW, returned).
Atom NameWindow(Display* Connection, Window Target, const char* Title);

struct Place {
  int x = 0, y = 0;
  // The place was chosen here; otherwise it is left to the window manager.
  bool chosen = false;
};

// Where a Width x Height window opens: beside the player's main window Parent when that is a
// top-level window of the screen that no window manager has framed (then nothing else would
// keep the two apart), on its right or else on its left, within the screen. Parent is asked
// about only after it has been found among the screen's windows: asking about a window that is
// gone would end the process through Xlib's error handler.
Place PlaceBeside(Display* Connection, int Screen, uintptr_t Parent, int Width, int Height);

}  // namespace vis_velora
