#!/usr/bin/env bash
# Without a notification area the minimise button does not hide the main window (nothing
# would bring it back): it minimises it, and the window stays reachable.
#   minimise_taskbar.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
xs_press "$wid" minimize
# Without a window manager a minimised window keeps its map state; what shows the request is
# the window's own state (WM_HINTS or _NET_WM_STATE).
iconic() {
  grep -q -e 'Initial state is Iconic' -e '_NET_WM_STATE_HIDDEN' \
    <<<"$(xprop -id "$wid" WM_HINTS _NET_WM_STATE 2>/dev/null)"
}
xs_wait_for 30 iconic || fail "the window was not minimised"
xs_mapped "$wid" || grep -q Iconic <<<"$(xprop -id "$wid" WM_STATE)" || fail "the window was withdrawn"
echo "PASS: minimised, not hidden"
