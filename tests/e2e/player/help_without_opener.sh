#!/usr/bin/env bash
# "Help" on a desktop with nothing to open documents with (no xdg-open on the player's search
# path, as without xdg-utils): a message says so, where "Help" used to do nothing at all. The
# message's text is checked by the window tests (open_document_test).
#   help_without_opener.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
mkdir "$XS_WORK/empty"
xs_settings_tips_off
xs_start_player env PATH="$XS_WORK/empty" "$velora"
wid=$(xs_main_window) || fail "no VELORA window"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
! xs_window Velora 1 >/dev/null || fail "a message before Help"
# "Help": five items up from the end of the "Velora" menu.
xs_popup "$wid" velora || fail "no popup menu"
xs_keys Up Up Up Up Up Return
box=$(xs_window Velora 30) || fail "Help without an opener said nothing"
import -window "$box" "png:$XS_WORK/help-message.png"
xs_keys Return
gone() { ! xs_window Velora 1 >/dev/null; }
xs_wait_for 30 gone || fail "the message did not close"
kill -0 "$XS_PLAYER_PID" || fail "the player ended"
echo "PASS: Help without an opener says so"
