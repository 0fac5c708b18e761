// The main window's keys: the star's shortcuts (each shown at the end of its button's hint),
// the keyboard's media keys, and Escape for the side window; the names that a screen reader
// reads for the star's controls.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include "player/player_commands.h"
#include "ui_main_window.h"
#include "windows/editor/program_editor.h"
#include "windows/effects/effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/parts/accessible_controls.h"
#include "windows/parts/focus_mark.h"

namespace {

// A hint with its key at the end: "Play/stop (Space)".
void ShowKeyInHint(QWidget* Control, const QKeySequence& Key) {
  Control->setToolTip(Control->toolTip() + " (" + Key.toString(QKeySequence::NativeText) + ")");
}

}  // namespace

void TForm1::PlayPause() {
  PlayOrPause();
}

void TForm1::StopKey() {
  if (PlayState == psPlaying || PlayState == psTrackEnd || PlayState == psPaused) StopPlay();
}

void TForm1::CloseSideWindow() {
  Form4->close();
  Form5->close();
}

void TForm1::BindKeys() {
  // The names come from the hints as the form gives them, before the keys are added.
  NameControls(this);
  ui_->Label1->setAccessibleDescription("Time");
  ui_->Label2->setAccessibleDescription("Track");

  // Round the star from the top: the main menu's button first, then clockwise.
  new TFocusMark(this, {ui_->SpeedButton11, ui_->SpeedButton7, ui_->SpeedButton8, ui_->SpeedButton4,
                        ui_->SpeedButton3, ui_->SpeedButton1, ui_->SpeedButton2, ui_->SpeedButton5,
                        ui_->SpeedButton6, ui_->SpeedButton9, ui_->SpeedButton10});

  auto bind = [this](const QKeySequence& Key, void (TForm1::*Command)(),
                     Qt::ShortcutContext Context = Qt::WindowShortcut) {
    new QShortcut(Key, this, this, Command, Context);
  };
  // Keys as desktop players have them: Space plays, the arrows wind, N and P skip.
  const std::tuple<QToolButton*, QKeySequence, void (TForm1::*)()> buttons[] = {
      {ui_->SpeedButton1, Qt::Key_Space, &TForm1::PlayPause},
      {ui_->SpeedButton2, Qt::Key_Left, &TForm1::SpeedButton2Click},
      {ui_->SpeedButton3, Qt::Key_Right, &TForm1::SpeedButton3Click},
      {ui_->SpeedButton4, Qt::Key_N, &TForm1::SpeedButton4Click},
      {ui_->SpeedButton5, Qt::Key_P, &TForm1::SpeedButton5Click},
      {ui_->SpeedButton7, Qt::Key_Eject, &TForm1::SpeedButton7Click},
      {ui_->SpeedButton8, Qt::Key_E, &TForm1::SpeedButton8Click},
      {ui_->SpeedButton9, Qt::Key_M, &TForm1::SpeedButton9Click},
      {ui_->SpeedButton10, Qt::Key_T, &TForm1::SpeedButton10Click},
      {ui_->SpeedButton11, Qt::Key_Menu, &TForm1::SpeedButton11Click},
  };
  for (const auto& [button, key, command] : buttons) {
    bind(key, command);
    ShowKeyInHint(button, key);
  }
  bind(Qt::Key_S, &TForm1::StopKey);
  bind(Qt::Key_L, &TForm1::ProgramEditorKey);
  bind(Qt::Key_Escape, &TForm1::CloseSideWindow);

  // The keyboard's media keys, from any of the player's windows.
  const std::pair<Qt::Key, void (TForm1::*)()> mediaKeys[] = {
      {Qt::Key_MediaPlay, &TForm1::PlayPause},
      {Qt::Key_MediaTogglePlayPause, &TForm1::PlayPause},
      {Qt::Key_MediaPause, &TForm1::PlayPause},
      {Qt::Key_MediaStop, &TForm1::StopKey},
      {Qt::Key_MediaNext, &TForm1::SpeedButton4Click},
      {Qt::Key_MediaPrevious, &TForm1::SpeedButton5Click},
      {Qt::Key_AudioForward, &TForm1::SpeedButton3Click},
      {Qt::Key_AudioRewind, &TForm1::SpeedButton2Click},
  };
  for (const auto& [key, command] : mediaKeys)
    bind(key, command, Qt::ApplicationShortcut);

  // The main menu's items show their keys themselves; the window takes them while the menu
  // is closed.
  const std::pair<QAction*, QKeySequence> items[] = {
      {OpenVelora1, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {Help2, QKeySequence(Qt::Key_F1)},
      {Exit1, QKeySequence(Qt::CTRL | Qt::Key_Q)},
  };
  for (const auto& [item, key] : items) {
    item->setShortcut(key);
    addAction(item);
  }
}

void TForm1::ProgramEditorKey() {
  // As choosing "Program" from the playback-mode menu, which opens only then.
  if (PlayState == psPlaying || PlayState == psStopped) ChooseMode(pmProgram);
}
