// The desktop's media controls (MPRIS) on the player: each call carried out by the player's
// own commands, as its buttons and menus carry them out, and the player's state as MPRIS
// shows it. Nothing plays faster or slower.
#pragma once

#include <functional>

#include "platform/desktop/mpris_player.h"
#include "player/player_commands.h"

// What the main window does for the media controls.
struct TMprisWindow {
  std::function<void()> Raise;  // as a click on the notification-area icon
  std::function<void()> Quit;   // closes the main window, later: not inside the bus call
  std::function<void(TPlayMode Mode)> ChooseMode;  // a choice in the playback-mode menu
  std::function<void()> ShowVolume;  // the effects panel's volume trackbar follows the device
};

TMprisPlayer MprisPlayer(TMprisWindow Window);
