// TForm1, the main window: the star-shaped picture with the eleven buttons, the time and track
// labels, the main menu, the notification-area icon and the 50 ms status timer. It starts the
// player up when it is made and takes it down when it closes.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/mpris_player.h"
#include "platform/desktop/track_notices.h"
#include "player/player_commands.h"
#include "windows/parts/window_drag.h"

class QAction;
class QMenu;
class TBitmapRgn;
class TMprisService;
class TPlayerEngine;
class TRipDialog;
class TTrayIcon;

namespace Ui {
class TForm1;
}

// The side window shown beside the main window: the effects panel or the program editor,
// never both. Each is whether its window is visible, so every way it is shown or closed
// (its own button, the main window's, the window system) is seen alike.
bool EffectsPanelShown();
bool EditorShown();

// Whether the side window shown is drawn in the main window's own surface rather than in a
// window of its own: where the program cannot place its windows (a Wayland compositor, for
// its own clients and for those of XWayland alike), a window of its own would open wherever
// the compositor puts it and stay there while the star moves.
bool SideWindowsInSurface();

// The tips of the day, in their order.
QStringList TipsOfTheDay();
// The start-minimized switch: exactly "-s" as the first argument after the program.
bool StartMinimizedSwitch(const QStringList& Arguments);

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* Owner = nullptr);
  ~TForm1() override;

  void FormCreate();
  void FormShow();
  void FormClose();
  void Timer1Timer();
  void ShowFP();

  void SpeedButton1Click();
  // The play/pause key's command: pauses what plays, resumes what is paused, plays when stopped.
  void PlayPause();
  // The stop key: stops what plays.
  void StopKey();
  // The program editor's key: the mode "Program", as the playback-mode menu chooses it.
  void ProgramEditorKey();
  // Escape: closes the side window shown beside the main window.
  void CloseSideWindow();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void SpeedButton9Click();
  void SpeedButton10Click();
  void SpeedButton11Click();

  // The track menu and the playback-mode menu as a press of their buttons builds them, owned
  // by this window; the press pops one up and discards it afterwards.
  QMenu* BuildTrackMenu();
  QMenu* BuildModeMenu();
  void TrkmenuHandler(QAction* Item);
  void TimemenuHandler(QAction* Item);
  // What choosing Mode in the playback-mode menu does.
  void ChooseMode(TPlayMode Mode);

  void OpenVelora1Click();
  // "Rip disc...": the rip dialog for the loaded disc; nothing without a disc with audio
  // tracks, and the open dialog raised when it is open already (chosen from the tray's menu).
  void RipDisc1Click();
  void Help2Click();
  void Help1Click();
  void Emailforsupport1Click();
  void GotoVeloraHome1Click();
  void Exit1Click();
  void StartStopVisualPlug1Click();
  void ConfigVisualPlug1Click();
  void TrayIcon1Click();
  void Image1DblClick();

  // Moves the main window, and the side window shown beside it, by (DX, DY).
  void MoveBy(int DX, int DY);

  // Puts Side (the effects panel or the program editor) at its place beside the star.
  void PlaceBeside(QWidget* Side);
  // Moves the main window to its place beside Side, which the window system has moved.
  void FollowSideWindow(const QWidget* Side);
  // Makes the two side windows parts of this window's surface (SideWindowsInSurface): the
  // surface holds the star and either side window at its place, and takes input where the
  // star and the side window shown are.
  void TakeSideWindows();

  QMenu* PopupMenu1;
  QMenu* VisualPlugMenu;
  QAction* OpenVelora1;
  QAction* RipDisc1;
  QAction* StartStopVisualPlug1;
  QAction* ConfigVisualPlug1;
  QAction* Help2;
  QAction* Help1;
  QAction* Emailforsupport1;
  QAction* GotoVeloraHome1;
  QAction* Exit1;
  // The menu marks: Normal, Repeat one and all, Random, the track menu's items, Program.
  QIcon Image2, Image3, Image4, Image5, Image6;
  TTrayIcon* TrayIcon1;
  TBitmapRgn* BitmapRgn1;
  QTimer Timer1;
  bool StartedMinimized = false;
  // Whether the desktop has a notification area to hide into; the desktop's own answer
  // unless a test puts in another.
  std::function<bool()> notificationArea_;
  // The player for the desktop's media controls, offered on the session bus from FormCreate
  // to FormClose when there is one.
  TMprisPlayer MediaControls;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildPopupMenu1();
  // The star's keys, its keyboard focus and the names a screen reader reads.
  void BindKeys();
  void ShowTipOfTheDay();
  // The playing track's title in the tool tip, and the media controls' changes on the bus.
  void ShowNowPlaying();
  void NoticeTrack();
  // The surface's input region: the star, and the side window shown in it.
  void ShapeSurface();

  std::unique_ptr<Ui::TForm1> ui_;
  TDragState drag_;
  bool closed_ = false;
  std::unique_ptr<TPlayerEngine> engine_;
  std::unique_ptr<TMprisService> mpris_;
  std::string toolTip_ = "Velora";
  TTrackNotices trackNotices_;
  int32_t noticedTrack_ = 0;  // the track the last notice told of, 0 once nothing plays
  // The star's own shape, once applied; the surface's shape adds the side window's to it.
  QRegion starRegion_;
  bool sidesInSurface_ = false;
  // The rip dialog while it is open.
  QPointer<TRipDialog> ripDialog_;
  // Messages of start-up that wait for the window to be on the screen.
  std::vector<std::string> shownMessages_;
};

extern TForm1* Form1;
