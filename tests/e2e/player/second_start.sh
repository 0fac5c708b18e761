#!/usr/bin/env bash
# A second start, with arguments or without, while the first copy sits in the notification
# area (trayer) behind another window: the first copy's window comes back, mapped and on top
# of the others, and the second start ends with status 0 without a window of its own. The
# second start finds the first through its media controls on a session bus of the test's own.
#   second_start.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
xs_start --trayer
export DBUS_SESSION_BUS_ADDRESS=$bus
start_stopped
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
backdrop=$(xs_window backdrop 1) || fail "no backdrop"
# above: the main window stands above the backdrop among the root's children, which xwininfo
# lists top first; on_top: and it is mapped.
above() {
  xwininfo -root -children | awk -v w="$(printf '0x%x' "$wid")" -v b="$(printf '0x%x' "$backdrop")" '
    $1 == w {main = NR} $1 == b {back = NR}
    END {exit !(main && back && main < back)}'
}
on_top() { xs_mapped "$wid" && above; }
hidden() { ! xs_mapped "$wid"; }
for args in "" "-s" "cdda://sr0"; do
  xs_press "$wid" minimize
  xs_wait_for 30 hidden || fail "the minimise button did not hide the window"
  xdotool windowraise "$backdrop"
  xs_wait_for 30 eval '! above' || fail "the backdrop did not go over the window"
  status=0
  out=$(timeout 30 "$velora" $args 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "the second start ($args) ended with $status: $out"
  xs_wait_for 30 on_top || fail "the second start ($args) did not bring the window to the front"
  count=$(xdotool search --onlyvisible --name '^VELORA$' | wc -l)
  [ "$count" -eq 1 ] || fail "$count VELORA windows"
done
kill -0 "$XS_PLAYER_PID" || fail "the first copy ended"
echo "PASS: each second start brought the first copy's window to the front and ended with 0"
