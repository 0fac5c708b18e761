#include "windows/main/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMoveEvent>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <string>
#include <utility>

#include "audio/vis_feed.h"
#include "cdrom/drive_list.h"
#include "platform/desktop/message_boxes.h"
#include "platform/desktop/mpris_service.h"
#include "platform/desktop/notify_icon.h"
#include "platform/desktop/open_document.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "player/check_play_state.h"
#include "player/disc_titles.h"
#include "player/pad_two.h"
#include "player/player_commands.h"
#include "player/player_engine.h"
#include "player/track_table.h"
#include "player/track_titles.h"
#include "settings/settings.h"
#include "ui_main_window.h"
#include "windows/about/about_box.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/mpris_controls.h"
#include "windows/options/options_dialog.h"
#include "windows/parts/bitmap_rgn.h"
#include "windows/parts/fitted_font.h"
#include "windows/parts/pictures.h"
#include "windows/parts/tray_icon.h"
#include "windows/rip/rip_dialog.h"
#include "windows/tips/tip_dialog.h"
#include "windows/visualization/vis_plugins.h"

TForm1* Form1 = nullptr;

bool EffectsPanelShown() {
  return Form4 != nullptr && Form4->isVisible();
}

bool EditorShown() {
  return Form5 != nullptr && Form5->isVisible();
}

namespace {

constexpr int kTimerMs = 50;
// Where a side window opens, from the main window's top-left corner.
const QPoint kSideWindowOffset(220, 42);

QString Two(int32_t Number) {
  return QString::fromStdString(PadTwo(std::to_string(Number)));
}

// The widest a title makes a track menu's item, in pixels: a long title is cut with "...".
constexpr int kMenuTitleWidth = 320;

// The track menu's caption of track n: its mark, its number and, when it has one, its title,
// whose '&' stay '&' (a single one would mark a shortcut key).
QString TrackMenuCaption(int32_t Track, const QFontMetrics& Metrics) {
  const QString title = Metrics.elidedText(QString::fromStdString(TitleAfterNumber(Track)),
                                           Qt::ElideRight, kMenuTitleWidth);
  return (Track == CurrentTrack ? "> " : "  ") + Two(Track) + QString(title).replace("&", "&&");
}

QString MinutesAndSeconds(int32_t Seconds) {
  return Two(Seconds / 60) + ":" + Two(Seconds % 60);
}

// The track and playback-mode menus open only with a disc that is playing, paused or stopped.
bool MenusOpen() {
  return PlayState == psPlaying || PlayState == psPaused || PlayState == psStopped;
}

// A disc with audio tracks is loaded: playing, paused, stopped or between two tracks.
bool DiscToRip() {
  return (MenusOpen() || PlayState == psTrackEnd) && Tracks.Count > 0;
}

// A popup menu of the window, in the window's font: menus, being windows of their own, do not
// take it by themselves.
QMenu* NewMenu(QWidget* Owner) {
  auto* menu = new QMenu(Owner);
  menu->setFont(Owner->font());
  return menu;
}

// Pops a menu built for one press up at its button's top-left corner and discards it after,
// chosen from or not.
void PopUpOnce(QMenu* Menu, const QWidget* Button) {
  Menu->exec(Button->mapToGlobal(QPoint(0, 0)));
  Menu->deleteLater();
}

}  // namespace

QStringList TipsOfTheDay() {
  return {
      "Velora is a playful CD player shaped like a star: drag the star to move it around",
      "Velora has 10 bands graphical equalizer ",
      "Velora has special \"Vocal cancel\" ,\"Key\" and \"Echo\" functions for Karaok singer",
      "Velora can grabber CD audio to WAV file",
      "Velora supports kinds of play sequence",
      "Velora has a Mini Playlist Editor for program playing",
      "Velora can output digital audio for MD and Digital amplifier if using soundcard with "
      "digital outport",
      QString("Any question, you can email to ") + VELORA_SUPPORT_EMAIL + " or visit " +
          VELORA_HOME_PAGE,
      "You can set Velora autorun when windows starup in option dialog",
      "You can set Velora autoplay when CD inserted in option dialog",
      "You can set fast forward and fast reverse speed in option dialog",
      "Velora support winamp visual plug-in ",
  };
}

bool SideWindowsInSurface() {
  const QString platform = QGuiApplication::platformName();
  return platform.startsWith("wayland") ||
         (platform == "xcb" && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
}

bool StartMinimizedSwitch(const QStringList& Arguments) {
  return Arguments.size() > 1 && Arguments[1] == "-s";
}

TForm1::TForm1(QWidget* Owner)
    : QWidget(Owner),
      TrayIcon1(new TTrayIcon(this)),
      BitmapRgn1(new TBitmapRgn(this)),
      notificationArea_(NotificationAreaAvailable),
      ui_(std::make_unique<Ui::TForm1>()),
      engine_(std::make_unique<TPlayerEngine>()) {
  ui_->setupUi(this);
  SetPictures(this);
  // Painted from the picture's alpha: every compositor shows the desktop around the star.
  setAttribute(Qt::WA_TranslucentBackground);
  const QImage star = PictureFor(":/images/star.png", this);
  ui_->Image1->setPixmap(QPixmap::fromImage(star));
  // The time and the track number stay whole in whatever font stands in.
  FitFontWhenPainted(ui_->Label1, "00:00");
  FitFontWhenPainted(ui_->Label2, "00/00");
  Image2 = PictureIcon(":/images/mark_normal.png");
  Image3 = PictureIcon(":/images/mark_repeat.png");
  Image4 = PictureIcon(":/images/mark_random.png");
  Image5 = PictureIcon(":/images/mark_track.png");
  Image6 = PictureIcon(":/images/mark_program.png");
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  move(189, 130);
  BuildPopupMenu1();
  BindKeys();

  const std::pair<QToolButton*, void (TForm1::*)()> clicks[] = {
      {ui_->SpeedButton1, &TForm1::SpeedButton1Click},
      {ui_->SpeedButton2, &TForm1::SpeedButton2Click},
      {ui_->SpeedButton3, &TForm1::SpeedButton3Click},
      {ui_->SpeedButton4, &TForm1::SpeedButton4Click},
      {ui_->SpeedButton5, &TForm1::SpeedButton5Click},
      {ui_->SpeedButton6, &TForm1::SpeedButton6Click},
      {ui_->SpeedButton7, &TForm1::SpeedButton7Click},
      {ui_->SpeedButton8, &TForm1::SpeedButton8Click},
      {ui_->SpeedButton9, &TForm1::SpeedButton9Click},
      {ui_->SpeedButton10, &TForm1::SpeedButton10Click},
      {ui_->SpeedButton11, &TForm1::SpeedButton11Click},
  };
  for (const auto& [button, click] : clicks)
    connect(button, &QToolButton::clicked, this, click);

  ConnectDrag(ui_->Image1, drag_, [this](int DX, int DY) { MoveBy(DX, DY); });
  connect(ui_->Image1, &TPicture::DblClick, this, &TForm1::Image1DblClick);

  TrayIcon1->SetIcon(PictureIcon(":/images/velora.png"));
  TrayIcon1->SetToolTip(toolTip_);
  TrayIcon1->OnClick = [this](QObject*) { TrayIcon1Click(); };
  TrayIcon1->PopupMenu = PopupMenu1;
  TrayIcon1->Loaded();

  BitmapRgn1->SetMask(star);
  BitmapRgn1->SetTransparentColor(clWhite);

  SetPlayButtonPictureHandler([this](const char* ResourceName) {
    ui_->SpeedButton1->setIcon(PictureIcon(QString(":/") + ResourceName));
  });

  MediaControls = MprisPlayer({
      .Raise = [this] { TrayIcon1Click(); },
      // The window's close ends the service, which must not happen inside its own call, nor
      // inside a command that waits.
      .Quit =
          [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                  RunWhenIdle([window = QPointer<TForm1>(this)] {
                    if (window) window->close();
                  });
                },
                Qt::QueuedConnection);
          },
      .ChooseMode = [this](TPlayMode Mode) { ChooseMode(Mode); },
      .ShowVolume =
          [] {
            if (Form4) Form4->ShowVolume();
          },
  });

  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  FormCreate();
  Timer1.start(kTimerMs);
}

TForm1::~TForm1() {
  // A window destroyed without being closed still halts the stream before it is joined.
  if (!closed_) FormClose();
  engine_.reset();
  SetPlayButtonPictureHandler({});
}

void TForm1::BuildPopupMenu1() {
  PopupMenu1 = NewMenu(this);
  OpenVelora1 = PopupMenu1->addAction("Option...", this, &TForm1::OpenVelora1Click);
  PopupMenu1->addSeparator();
  // The visualization modules' submenu goes in here, at position 2.
  StartStopVisualPlug1 =
      PopupMenu1->addAction("Start/Stop Visual Plug", this, &TForm1::StartStopVisualPlug1Click);
  ConfigVisualPlug1 =
      PopupMenu1->addAction("Config Visual Plug", this, &TForm1::ConfigVisualPlug1Click);
  PopupMenu1->addSeparator();
  RipDisc1 = PopupMenu1->addAction("Rip disc...", this, &TForm1::RipDisc1Click);
  // The star's menu and the tray's are this one: both offer a rip only with a disc to rip, and
  // no other drive while a rip has this one.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    RipDisc1->setEnabled(DiscToRip());
    OpenVelora1->setEnabled(!DriveLentToRip);
  });
  PopupMenu1->addSeparator();
  Help2 = PopupMenu1->addAction("Help", this, &TForm1::Help2Click);
  Help1 = PopupMenu1->addAction("About...", this, &TForm1::Help1Click);
  PopupMenu1->addSeparator();
  Emailforsupport1 = PopupMenu1->addAction("Email for help", this, &TForm1::Emailforsupport1Click);
  GotoVeloraHome1 = PopupMenu1->addAction("Go Velora's home", this, &TForm1::GotoVeloraHome1Click);
  PopupMenu1->addSeparator();
  Exit1 = PopupMenu1->addAction("Exit", this, &TForm1::Exit1Click);
}

void TForm1::FormCreate() {
  // First, so that the drive list's messages show as boxes.
  ShowMessagesInBoxes(this);
  HandleMessages(false);
  LoadSettings();
  engine_->FindDrives();
  StartTitleLookup();
  mpris_ = TMprisService::Start(MediaControls);
  VisualPlugMenu = ScanVisPlugins(PopupMenu1);
  // A sound device that will not open is told once the window is on the screen (FormShow),
  // and the player stays usable meanwhile.
  SetMessageHandler([this](const std::string& Text) { shownMessages_.push_back(Text); });
  engine_->Start(TEngineSound::kDevice);
  ShowMessagesInBoxes(this);
  ShowNoticesInBoxes(this);
  TrayIcon1->SetActive(true);
  StartedMinimized = StartMinimizedSwitch(QCoreApplication::arguments());
  // Shown by the program once all windows exist, mapped iconic. A window that changes its
  // size while iconic is restored by the X11 platform, so the shape (which sets the size) is
  // applied now; the first showing then finds it done.
  if (StartedMinimized) {
    BitmapRgn1->ApplyRegion();
    setWindowState(windowState() | Qt::WindowMinimized);
  }
  VisRunning = false;
}

void TForm1::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // A restore from the taskbar comes as a spontaneous event: the window was visible all along.
  if (!Event->spontaneous()) FormShow();
  // Qt's Wayland window gives the compositor the shape once more when it maps, in logical
  // pixels where the compositor takes the surface's: at a device pixel ratio of 2 the star
  // would take clicks on a quarter of itself only. Once mapped, the shape is given anew.
  if (sidesInSurface_) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          const QRegion shape = mask();
          clearMask();
          setMask(shape);
        },
        Qt::QueuedConnection);
  }
}

void TForm1::FormShow() {
  drag_.FDragging = false;
  BitmapRgn1->ApplyRegion();
  if (starRegion_.isEmpty()) starRegion_ = mask();
  if (sidesInSurface_) ShapeSurface();
  // A window of one size only: a tiling compositor floats it instead of stretching it.
  setFixedSize(size());
  {
    // The window reaches the screen once this handler has returned: a status tick handled
    // here leaves loading a disc (drive commands that may hang) to a tick after it.
    const TBusyScope showing;
    HandleMessages(false);
  }
  for (std::string& text : std::exchange(shownMessages_, {}))
    QMetaObject::invokeMethod(
        this, [text] { ShowMessage(text); }, Qt::QueuedConnection);
  // The first status tick as soon as the window is up, not a tick later; inside this handler
  // it would find the player busy.
  QMetaObject::invokeMethod(this, &TForm1::Timer1Timer, Qt::QueuedConnection);
  // The modal tip waits until the window is on the screen, behind it.
  if (ShowTips && !StartedMinimized)
    QMetaObject::invokeMethod(this, &TForm1::ShowTipOfTheDay, Qt::QueuedConnection);
}

void TForm1::ShowTipOfTheDay() {
  TTipDialog tips(this);
  tips.SetTips(TipsOfTheDay());
  ShowTips = tips.Execute();
  SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* Event) {
  FormClose();
  QWidget::closeEvent(Event);
  // Closing the main window ends the program, also while it is hidden in the notification area.
  QCoreApplication::quit();
}

void TForm1::FormClose() {
  const TBusyScope busy;
  closed_ = true;
  // A rip still running is cancelled and waited for before the drive's player goes.
  if (ripDialog_) ripDialog_->close();
  mpris_.reset();
  EndTitleLookup();
  engine_->Stop();
  // A running visualization's window goes with the player's.
  EndVisPlugin();
  TrayIcon1->SetActive(false);
}

void TForm1::Timer1Timer() {
  // Handlers may show message boxes while the windows are being made; the status timer acts
  // only once the last of the five exists.
  if (!Form7) return;
  ShowFP();
  const TPlayState before = PlayState;
  CheckPlayState();
  // A disc loaded (or gone) in this tick shows at once, not a tick later.
  if (PlayState != before) ShowFP();
  ShowNowPlaying();
}

void TForm1::ShowNowPlaying() {
  const std::string tip = NowPlayingToolTip();
  if (tip != toolTip_) {
    toolTip_ = tip;
    TrayIcon1->SetToolTip(tip);
  }
  if (mpris_) mpris_->Update();
  NoticeTrack();
}

// Once for each track that starts to play; a pause and its resume, or the moment between two
// tracks, tell nothing new.
void TForm1::NoticeTrack() {
  const TPlayState state = PlayState;
  if (state == psStopped || state == psNoDisc || state == psReadError) noticedTrack_ = 0;
  if (state != psPlaying || CurrentTrack == noticedTrack_) return;
  noticedTrack_ = CurrentTrack;
  if (!NotifyTracks || CurrentTrack < 1 || CurrentTrack > Tracks.Count) return;
  const std::string& title = DiscTitles.TrackTitles[CurrentTrack];
  std::string body = TrackPerformer(CurrentTrack);
  if (!DiscTitles.Title.empty()) body += (body.empty() ? "" : " - ") + DiscTitles.Title;
  trackNotices_.Show(
      QString::fromStdString(title.empty() ? "Track " + Two(CurrentTrack).toStdString() : title),
      QString::fromStdString(body), QString::fromStdString(DiscTitles.CoverPath));
}

void TForm1::ShowFP() {
  switch (PlayState.load()) {
    case psStopped:
      ui_->Label2->setText("00/" + Two(Tracks.Count));
      ui_->Label1->setText(MinutesAndSeconds(Tracks.TotalSeconds));
      break;
    case psNoDisc:
      ui_->Label2->setText("00/00");
      ui_->Label1->setText("00:00");
      break;
    case psPlaying:
    case psPaused: {
      ui_->Label2->setText(Two(CurrentTrack) + "/" + Two(Tracks.Count));
      // Until the first whole second of the range the label keeps its earlier text.
      const int32_t elapsed = ElapsedSeconds;
      if (elapsed > 0) ui_->Label1->setText(MinutesAndSeconds(elapsed));
      break;
    }
    case psTrackEnd:
    case psReadError: break;
  }
}

void TForm1::SpeedButton1Click() {
  if (PlayState == psStopped) {
    StartPlay();
  } else if (PlayState == psPlaying) {
    StopPlay();
  } else if (PlayState == psPaused) {
    ResumePlay();
  }
}

void TForm1::SpeedButton2Click() {
  RunPlayerCommand(pcReverse);
}

void TForm1::SpeedButton3Click() {
  RunPlayerCommand(pcFastForward);
}

void TForm1::SpeedButton4Click() {
  RunPlayerCommand(pcNext);
}

void TForm1::SpeedButton5Click() {
  RunPlayerCommand(pcPrevious);
}

void TForm1::SpeedButton6Click() {
  Form4->hide();
  Form5->hide();
  // Without a notification area there would be no way back from hidden windows.
  if (notificationArea_()) {
    hide();
  } else {
    showMinimized();
  }
}

void TForm1::SpeedButton7Click() {
  // One press at a time: a second press waits until the drive has taken the first.
  const TBusyScope busy;
  TrayBusy = true;
  TrayOpen = !TrayOpen;
  SelectActiveDrive(ActiveDrive);
  if (TrayOpen) StopPlay();
  // Opens the tray (Start false) or closes it.
  const bool moved = CdRom->StartStopUnit(!TrayOpen, true, true);
  CdRom->TrayFailures_.Note(*CdRom, moved);
  PlayState = psNoDisc;
  TrayBusy = false;
}

void TForm1::SpeedButton8Click() {
  if (EffectsPanelShown()) {
    Form4->hide();
    return;
  }
  Form5->close();
  PlaceBeside(Form4);
  Form4->show();
}

void TForm1::SpeedButton9Click() {
  if (MenusOpen()) PopUpOnce(BuildModeMenu(), ui_->SpeedButton9);
}

void TForm1::SpeedButton10Click() {
  if (MenusOpen()) PopUpOnce(BuildTrackMenu(), ui_->SpeedButton10);
}

void TForm1::SpeedButton11Click() {
  PopupMenu1->exec(ui_->SpeedButton11->mapToGlobal(QPoint(0, 0)));
}

QMenu* TForm1::BuildTrackMenu() {
  auto* menu = NewMenu(this);
  for (int32_t n = 1; n <= Tracks.Count; ++n) {
    QAction* item = menu->addAction(Image5, TrackMenuCaption(n, menu->fontMetrics()));
    item->setData(n);
    connect(item, &QAction::triggered, this, [this, item] { TrkmenuHandler(item); });
  }
  return menu;
}

QMenu* TForm1::BuildModeMenu() {
  const std::pair<TPlayMode, const char*> modes[] = {
      {pmNormal, "Normal"}, {pmRepeatOne, "Repeat one"}, {pmRepeatAll, "Repeat all"},
      {pmRandom, "Random"}, {pmProgram, "Program"},
  };
  const QIcon* marks[] = {&Image2, &Image3, &Image3, &Image4, &Image6};
  auto* menu = NewMenu(this);
  for (int i = 0; i < 5; ++i) {
    const auto& [mode, caption] = modes[i];
    QAction* item = menu->addAction(*marks[i], QString(mode == PlayMode ? "> " : "  ") + caption);
    item->setData(static_cast<int>(mode));
    connect(item, &QAction::triggered, this, [this, item] { TimemenuHandler(item); });
  }
  return menu;
}

void TForm1::TrkmenuHandler(QAction* Item) {
  CurrentTrack = Item->data().toInt();
  StartPlay();
}

void TForm1::TimemenuHandler(QAction* Item) {
  ChooseMode(static_cast<TPlayMode>(Item->data().toInt()));
}

void TForm1::ChooseMode(TPlayMode Mode) {
  PlayMode = Mode;
  // The other modes take effect at the next track change, without stopping what plays.
  if (PlayMode != pmProgram) return;
  StopPlay();
  Form4->close();
  PlaceBeside(Form5);
  Form5->show();
}

void TForm1::OpenVelora1Click() {
  StopWhatPlays();
  Form7->move(pos());
  Form7->exec();
}

void TForm1::RipDisc1Click() {
  if (ripDialog_) {
    ripDialog_->raise();
    ripDialog_->activateWindow();
    return;
  }
  if (!DiscToRip()) return;
  TRipDialog dialog(this);
  // Where the Options dialog and the About box open: at the star.
  dialog.move(pos());
  ripDialog_ = &dialog;
  dialog.exec();
}

void TForm1::Help2Click() {
  OpenDocument(ProgramFolder + "velora~1.hlp");
}

void TForm1::Help1Click() {
  // Made at its first opening: nothing of it is on the screen before, and its logo and texts
  // would only lengthen the start.
  if (Form6 == nullptr) Form6 = new TForm6(this);
  Form6->move(pos());
  Form6->exec();
}

void TForm1::Emailforsupport1Click() {
  OpenDocument(std::string("mailto:") + VELORA_SUPPORT_EMAIL);
}

void TForm1::GotoVeloraHome1Click() {
  OpenDocument(VELORA_HOME_PAGE);
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::StartStopVisualPlug1Click() {
  Image1DblClick();
}

void TForm1::ConfigVisualPlug1Click() {
  ConfigVisPlugin(winId());
}

void TForm1::Image1DblClick() {
  StartStopVisPlugin(winId());
}

void TForm1::TrayIcon1Click() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm1::MoveBy(int DX, int DY) {
  const QPoint distance(DX, DY);
  move(pos() + distance);
  // A side window in this window's surface moves with it.
  if (sidesInSurface_) return;
  if (EffectsPanelShown()) Form4->move(Form4->pos() + distance);
  if (EditorShown()) Form5->move(Form5->pos() + distance);
}

void TForm1::PlaceBeside(QWidget* Side) {
  Side->move(Side->isWindow() ? pos() + kSideWindowOffset : kSideWindowOffset);
}

void TForm1::FollowSideWindow(const QWidget* Side) {
  move(Side->pos() - kSideWindowOffset);
}

// A move by the window manager (a drag it took over) comes from the window system; the side
// window shown follows it. Moves of the program's own come with their companions already.
void TForm1::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  if (!Event->spontaneous() || !drag_.systemMove_ || sidesInSurface_) return;
  if (EffectsPanelShown()) PlaceBeside(Form4);
  if (EditorShown()) PlaceBeside(Form5);
}

void TForm1::TakeSideWindows() {
  sidesInSurface_ = true;
  BitmapRgn1->ApplyRegion();
  starRegion_ = mask();
  QRect box(QPoint(0, 0), size());
  // Their shapes are needed now, not at their first showing.
  Form4->TakePicture();
  Form5->TakePicture();
  for (QWidget* side : {static_cast<QWidget*>(Form4), static_cast<QWidget*>(Form5)}) {
    side->setParent(this);
    // Hidden until opened, not shown with the star.
    side->hide();
    side->installEventFilter(this);
    // The shape a side window gets at its first showing is part of the surface's from the
    // start, so the surface never changes its size (a compositor may centre a window anew
    // when it does).
    side->findChild<TBitmapRgn*>()->ApplyRegion();
    PlaceBeside(side);
    box |= QRect(kSideWindowOffset, side->size());
  }
  resize(box.size());
  ShapeSurface();
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::HideToParent) {
    // Painting stays inside the shape: the place the side window leaves is cleared while it
    // is still part of it, or its last picture would stay in the surface.
    repaint(static_cast<QWidget*>(Watched)->geometry());
    ShapeSurface();
  } else if (Event->type() == QEvent::ShowToParent) {
    ShapeSurface();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TForm1::ShapeSurface() {
  QRegion shape = starRegion_;
  for (const QWidget* side : {static_cast<QWidget*>(Form4), static_cast<QWidget*>(Form5)}) {
    if (side != nullptr && side->parentWidget() == this && side->isVisibleTo(this))
      shape += side->mask().translated(side->pos());
  }
  setMask(shape);
}
