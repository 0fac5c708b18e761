#!/usr/bin/env bash
# A normal start shows the tip of the day, which Return closes, leaving the setting on and
# saved; started with "-s" the window asks to start iconic and no tip shows.
#   start_options.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
settings=$XDG_CONFIG_HOME/velora/user.reg

xs_start_player "$velora"
xs_main_window >/dev/null || fail "no VELORA window"
xs_window 'Tip of the day' >/dev/null || fail "no tip of the day"
xs_keys Return
saved() { grep -q '"tips" = sz:"1"' "$settings" 2>/dev/null; }
xs_wait_for 30 saved || fail "closing the tip saved no setting"
no_tip() { ! xs_window 'Tip of the day' 1 >/dev/null; }
xs_wait_for 30 no_tip || fail "Return did not close the tip"
kill "$XS_PLAYER_PID"
wait "$XS_PLAYER_PID" 2>/dev/null || true

# The settings still say "show tips"; "-s" alone keeps the tip away.
xs_start_player "$velora" -s
# Minimised: it may not be visible, so any window of that name.
wid=$(timeout 60 xdotool search --sync --name '^VELORA$' | xs_first) || fail "no VELORA window"
iconic() { grep -q 'Initial state is Iconic' <<<"$(xprop -id "$wid" WM_HINTS)"; }
xs_wait_for 30 iconic || fail "not started iconic"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
# A tip would have come with the first showing, before the labels settled; 3 s more to be sure.
if xs_window 'Tip of the day' 3 >/dev/null; then fail "a tip of the day with -s"; fi
echo "PASS: the tip at a normal start, none with -s"
