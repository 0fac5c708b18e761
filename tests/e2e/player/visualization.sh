#!/usr/bin/env bash
# Our visualization plug-in as a user runs it while the demo disc plays: a double click on the
# star opens its window, which keeps drawing the music; a second double click closes it. The
# popup menu lists the plug-in found beside the program, and choosing it there and
# "Start/Stop Visual Plug" starts it again; closing the player closes it too.
#   visualization.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
name="Velora Visualization"
# A place on the star's picture clear of its buttons and labels.
picture='105 68'

vis_gone() { ! xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; }

# drawing WID: two pictures of the window half a second apart differ (for waits).
drawing() {
  import -window "$1" "png:$XS_WORK/vis-a.png" && sleep 0.5 &&
    import -window "$1" "png:$XS_WORK/vis-b.png" &&
    ! xs_same_image "$XS_WORK/vis-a.png" "$XS_WORK/vis-b.png"
}

xs_start
[ -f "$(dirname "$velora")/vis_velora.dll" ] || fail "no vis_velora.dll beside the program"
start_stopped
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "Play played nothing"

# shellcheck disable=SC2086
xs_double_click "$wid" $picture
vid=$(xs_window "$name" 60) || fail "no visualization window after a double click"
xs_wait_for 30 drawing "$vid" || fail "the visualization's picture stands still while playing"
cp "$XS_WORK/vis-b.png" "$XS_WORK/visualization.png"

# shellcheck disable=SC2086
xs_double_click "$wid" $picture
xs_wait_for 30 vis_gone || fail "the visualization window stayed after the second double click"

# The popup menu: "Option...", "Visual Plug " (the second item; a submenu opens only with items
# in it), its first item chosen, then "Start/Stop Visual Plug".
xs_popup "$wid" velora || fail "no popup menu"
xs_player_windows >"$XS_WORK/menu-open"
xs_keys Down Down Right
xs_wait_for 30 xs_new_window "$XS_WORK/menu-open" || fail "the Visual Plug submenu lists nothing"
xs_keys Return
xs_popup "$wid" velora || fail "no popup menu"
xs_keys Down Down Down Return
xs_window "$name" 60 >/dev/null || fail "Start/Stop Visual Plug started nothing"

# Closing the player takes the visualization's window with it.
xs_menu_exit "$wid" || fail "no popup menu to exit from"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
[ "$XS_PLAYER_STATUS" -eq 0 ] || fail "the player ended with status $XS_PLAYER_STATUS"
vis_gone || fail "the visualization window outlived the player"
echo "PASS: the plug-in drew while playing, stopped, started from the menu and ended with the player"
