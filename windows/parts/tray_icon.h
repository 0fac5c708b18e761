// TTrayIcon: the player's icon in the notification area. It turns the area's mouse
// notifications into OnClick, OnDblClick and a right click that opens PopupMenu.
#pragma once

#include <QIcon>
#include <QObject>
#include <functional>
#include <string>

#include "platform/desktop/notify_icon.h"

class QMenu;

class TTrayIcon : public QObject {
 public:
  explicit TTrayIcon(QObject* Owner);
  ~TTrayIcon() override;
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  const QIcon& Icon() const { return FIcon; }
  void SetIcon(const QIcon& Value);
  const std::string& ToolTip() const { return FToolTip; }
  void SetToolTip(const std::string& Value);  // keeps the first 62 characters
  bool ShowApp() const { return FShowApp; }
  void SetShowApp(bool Value);

  std::function<void(QObject*Sender)> OnClick, OnDblClick;
  std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                     int Y)>
      OnRightClick;
  QMenu* PopupMenu = nullptr;  // not owned

  // After the owner has set the stored properties.
  void Loaded();

 private:
  void FillIconData();
  bool AddIcon();
  bool ModifyIcon();
  bool DeleteIcon();
  void WndProc(TMessage& Message);
  void DoRightClick();

  NOTIFYICONDATA FIconData;
  HWND FWindow = nullptr;  // owned
  QIcon FIcon;
  std::string FToolTip;
  bool FActive = false;
  bool FShowApp = false;
};
