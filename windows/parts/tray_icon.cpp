#include "windows/parts/tray_icon.h"

#include <QCursor>
#include <QMenu>
#include <QPoint>
#include <algorithm>
#include <cstring>

#include "platform/message_loop.h"

namespace {

inline constexpr uint32_t WM_TRAYNOTIFY = WM_USER + 1;
inline constexpr uint32_t WM_TRAYTOOLTIP = WM_USER + 2;
inline constexpr size_t MaxToolTip = 62;

bool ContinuationByte(char Byte) {
  return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

// The first Count characters of a UTF-8 text (all of it when it is shorter).
std::string FirstCharacters(const std::string& Text, size_t Count) {
  size_t end = 0;
  for (size_t characters = 0; end < Text.size(); ++characters) {
    if (characters == Count) return Text.substr(0, end);
    ++end;
    while (end < Text.size() && ContinuationByte(Text[end]))
      ++end;
  }
  return Text;
}

// Copies Text into a zero-terminated field, cut at a character boundary when it is too long.
void CopyText(const std::string& Text, char* Field, size_t FieldSize) {
  size_t length = std::min(Text.size(), FieldSize - 1);
  while (length < Text.size() && length > 0 && ContinuationByte(Text[length]))
    --length;
  std::memcpy(Field, Text.data(), length);
  std::memset(Field + length, 0, FieldSize - length);
}

}  // namespace

TTrayIcon::TTrayIcon(QObject* Owner) : QObject(Owner) {
  FWindow = new THiddenWindow([this](TMessage& Message) { WndProc(Message); });
  FWindow->setParent(this);
  SetShowApp(false);
}

TTrayIcon::~TTrayIcon() {
  if (FActive) DeleteIcon();
  delete FWindow;
}

void TTrayIcon::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Value) {
    AddIcon();
  } else {
    DeleteIcon();
  }
}

void TTrayIcon::SetIcon(const QIcon& Value) {
  if (&Value == &FIcon) return;
  FIcon = Value;
  ModifyIcon();
}

void TTrayIcon::SetToolTip(const std::string& Value) {
  FToolTip = FirstCharacters(Value, MaxToolTip);
  ModifyIcon();
}

// On X11 the window manager gives the program a taskbar button exactly while one of its
// windows is shown, which is what hiding the application's own taskbar window achieved; so
// the value is only kept.
void TTrayIcon::SetShowApp(bool Value) {
  FShowApp = Value;
}

void TTrayIcon::Loaded() {
  SetShowApp(FShowApp);
}

void TTrayIcon::FillIconData() {
  FIconData.cbSize = sizeof(FIconData);
  FIconData.hWnd = FWindow;
  FIconData.uID = 0;
  FIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  FIconData.uCallbackMessage = WM_TRAYNOTIFY;
  FIconData.hIcon = FIcon;
  CopyText(FToolTip, FIconData.szTip, sizeof(FIconData.szTip));
  FIconData.hMenu = PopupMenu;
}

bool TTrayIcon::AddIcon() {
  FillIconData();
  const bool added = Shell_NotifyIcon(NIM_ADD, FIconData);
  if (FToolTip.empty()) FWindow->PostMessage(WM_TRAYTOOLTIP, 0, 0);
  return added;
}

bool TTrayIcon::ModifyIcon() {
  FillIconData();
  return FActive ? Shell_NotifyIcon(NIM_MODIFY, FIconData) : true;
}

bool TTrayIcon::DeleteIcon() {
  return Shell_NotifyIcon(NIM_DELETE, FIconData);
}

void TTrayIcon::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_TRAYTOOLTIP: SetToolTip(FToolTip); return;
    case WM_TRAYNOTIFY:
      switch (Message.LParam) {
        case WM_LBUTTONUP:
          if (OnClick) OnClick(this);
          break;
        case WM_LBUTTONDBLCLK:
          if (OnDblClick) OnDblClick(this);
          break;
        case WM_RBUTTONUP: DoRightClick(); break;
      }
      return;
    default: Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
  }
}

// Qt's popup grabs mouse and keyboard itself and closes on a click elsewhere, so no window
// has to be brought to the front first; exec returns once the menu is closed and the chosen
// item's handler has run.
void TTrayIcon::DoRightClick() {
  const QPoint at = QCursor::pos();
  if (PopupMenu != nullptr) {
    HandleMessages(false);
    PopupMenu->exec(at);
  }
  if (OnRightClick) OnRightClick(this, Qt::RightButton, Qt::NoModifier, at.x(), at.y());
}
