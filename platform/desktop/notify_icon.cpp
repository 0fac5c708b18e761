#include "platform/desktop/notify_icon.h"

#include <QDBusInterface>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <map>
#include <utility>

THiddenWindow::THiddenWindow(TWndProc WndProc) : wndProc_(std::move(WndProc)) {}

LRESULT THiddenWindow::SendMessage(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  if (wndProc_) wndProc_(message);
  return message.Result;
}

void THiddenWindow::PostMessage(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  QMetaObject::invokeMethod(
      this, [this, Msg, WParam, LParam] { SendMessage(Msg, WParam, LParam); },
      Qt::QueuedConnection);
}

LRESULT DefWindowProc(HWND, uint32_t, WPARAM, LPARAM) {
  return 0;
}

namespace {

TShellNotifyIcon& StandIn() {
  static TShellNotifyIcon shell;
  return shell;
}

// The icons shown, by their target and number. Each icon is a child of its target, so it
// goes when the target goes even if nobody deleted it.
std::map<std::pair<HWND, uint32_t>, QPointer<QSystemTrayIcon>>& Icons() {
  static std::map<std::pair<HWND, uint32_t>, QPointer<QSystemTrayIcon>> icons;
  return icons;
}

void Update(QSystemTrayIcon& Icon, const NOTIFYICONDATA& Data) {
  if (Data.uFlags & NIF_ICON) Icon.setIcon(Data.hIcon);
  if (Data.uFlags & NIF_TIP) Icon.setToolTip(QString::fromLocal8Bit(Data.szTip));
}

// Qt reports the first click of a double click as a click (Trigger) and then the double
// click; the shell reports release, double click, release. So a double click adds the last
// two, and each message goes through the target's queue as the shell's notifications do.
void Forward(const NOTIFYICONDATA& Data, QSystemTrayIcon& Icon) {
  const QPointer<THiddenWindow> target = Data.hWnd;
  const uint32_t message = Data.uCallbackMessage;
  const uint32_t id = Data.uID;
  QObject::connect(&Icon, &QSystemTrayIcon::activated, &Icon,
                   [&Icon, target, message, id](QSystemTrayIcon::ActivationReason Reason) {
                     if (!target) return;
                     auto post = [&](uint32_t Mouse) {
                       target->PostMessage(message, id, static_cast<LPARAM>(Mouse));
                     };
                     switch (Reason) {
                       case QSystemTrayIcon::Trigger: post(WM_LBUTTONUP); break;
                       case QSystemTrayIcon::DoubleClick:
                         post(WM_LBUTTONDBLCLK);
                         post(WM_LBUTTONUP);
                         break;
                       // A host that opens the icon's menu itself has done the right
                       // click's work.
                       case QSystemTrayIcon::Context:
                         if (Icon.contextMenu() == nullptr) post(WM_RBUTTONUP);
                         break;
                       case QSystemTrayIcon::MiddleClick: post(WM_MBUTTONUP); break;
                       case QSystemTrayIcon::Unknown: break;
                     }
                   });
}

// Whether Qt shows the icon as a StatusNotifierItem: it does when a host is registered with
// the desktop's watcher, and falls back to the XEmbed tray otherwise.
bool StatusNotifierHost() {
  QDBusInterface watcher("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                         "org.kde.StatusNotifierWatcher");
  return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

bool SystemTray(uint32_t Message, const NOTIFYICONDATA& Data) {
  auto& icons = Icons();
  const auto key = std::make_pair(Data.hWnd, Data.uID);
  auto found = icons.find(key);
  if (found != icons.end() && !found->second) {
    icons.erase(found);
    found = icons.end();
  }
  switch (Message) {
    case NIM_ADD: {
      if (found != icons.end() || Data.hWnd == nullptr) return false;
      auto* icon = new QSystemTrayIcon(Data.hWnd);
      Update(*icon, Data);
      if (Data.uFlags & NIF_MESSAGE) Forward(Data, *icon);
      if (Data.hMenu != nullptr && StatusNotifierHost()) icon->setContextMenu(Data.hMenu);
      icons.emplace(key, icon);
      icon->show();
      return true;
    }
    case NIM_MODIFY:
      if (found == icons.end()) return false;
      Update(*found->second, Data);
      return true;
    case NIM_DELETE:
      if (found == icons.end()) return false;
      delete found->second.data();
      icons.erase(found);
      return true;
  }
  return false;
}

}  // namespace

bool Shell_NotifyIcon(uint32_t Message, const NOTIFYICONDATA& Data) {
  return StandIn() ? StandIn()(Message, Data) : SystemTray(Message, Data);
}

void SetShellNotifyIcon(TShellNotifyIcon Shell) {
  StandIn() = std::move(Shell);
}

bool NotificationAreaAvailable() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}
