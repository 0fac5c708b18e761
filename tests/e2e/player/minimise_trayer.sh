#!/usr/bin/env bash
# With a notification area (trayer) the minimise button hides the main window, and a click on
# the player's icon there shows it again.
#   minimise_trayer.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start --trayer
start_stopped
# trayer is 2 pixels wide while it holds no icon.
holds_icon() { [ "$(xwininfo -id "$(xs_trayer_window)" | awk '/Width:/ {print $2}')" -gt 2 ]; }
xs_wait_for 30 holds_icon || fail "no icon in the notification area"

xs_press "$wid" minimize
hidden() { ! xs_mapped "$wid"; }
xs_wait_for 30 hidden || fail "the window stayed"
tray=$(xs_trayer_window)
read -r x y < <(xs_origin "$tray")
read -r w h < <(xwininfo -id "$tray" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
xs_pointer_to $((x + w / 2)) $((y + h / 2))
xdotool click 1
xs_wait_for 30 xs_mapped "$wid" || fail "the icon did not bring the window back"
echo "PASS: hidden, and back through the icon"
