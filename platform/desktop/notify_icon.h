// The notification area as the tray component talks to it: a message target of our own (the
// "hidden window" whose window procedure receives the shell's notifications), the icon record
// and Shell_NotifyIcon with its add, modify and delete calls, over QSystemTrayIcon.
#pragma once

#include <QIcon>
#include <QObject>

class QMenu;
#include <cstdint>
#include <functional>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr uint32_t WM_USER = 0x0400;
// The mouse messages the notification area reports in a notification's LParam.
inline constexpr uint32_t WM_LBUTTONUP = 514;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 515;
inline constexpr uint32_t WM_RBUTTONUP = 517;
inline constexpr uint32_t WM_MBUTTONUP = 520;

inline constexpr uint32_t NIM_ADD = 0;
inline constexpr uint32_t NIM_MODIFY = 1;
inline constexpr uint32_t NIM_DELETE = 2;
inline constexpr uint32_t NIF_MESSAGE = 1;
inline constexpr uint32_t NIF_ICON = 2;
inline constexpr uint32_t NIF_TIP = 4;

struct TMessage {
  uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// A message target that lives on the user-interface thread: messages sent to it run its
// window procedure at once, messages posted to it run it later from the thread's event loop
// (and are dropped when the target is gone by then).
class THiddenWindow : public QObject {
 public:
  using TWndProc = std::function<void(TMessage& Message)>;
  explicit THiddenWindow(TWndProc WndProc);

  LRESULT SendMessage(uint32_t Msg, WPARAM WParam, LPARAM LParam);
  void PostMessage(uint32_t Msg, WPARAM WParam, LPARAM LParam);

 private:
  TWndProc wndProc_;
};
using HWND = THiddenWindow*;

// What a window procedure answers for a message it does not handle.
LRESULT DefWindowProc(HWND Wnd, uint32_t Msg, WPARAM WParam, LPARAM LParam);

struct NOTIFYICONDATA {
  uint32_t cbSize = 0;
  HWND hWnd = nullptr;  // receives uCallbackMessage with the mouse message in LParam
  uint32_t uID = 0;
  uint32_t uFlags = 0;  // which of the next three fields count
  uint32_t uCallbackMessage = 0;
  QIcon hIcon;
  char szTip[64] = {};  // zero-terminated
  // The icon's menu, for a notification area that opens menus itself at the icon (a
  // StatusNotifierItem host: a Wayland client knows neither the cursor nor where the icon is);
  // one of the XEmbed kind reports the right click instead, as every other click.
  QMenu* hMenu = nullptr;
};

// Adds, changes or removes the icon named by hWnd and uID; true when the notification area
// took the call (false for an icon that is already there, or not there).
bool Shell_NotifyIcon(uint32_t Message, const NOTIFYICONDATA& Data);

// Puts a stand-in in place of the notification area (tests); an empty one restores it.
using TShellNotifyIcon = std::function<bool(uint32_t Message, const NOTIFYICONDATA& Data)>;
void SetShellNotifyIcon(TShellNotifyIcon Shell);

// Whether the desktop shows a notification area at all.
bool NotificationAreaAvailable();
