#!/usr/bin/env bash
# The Options dialog when the settings cannot be saved (where the settings folder should be
# there is a file, which binds root too): OK shows one message, and once it is closed the
# dialog closes as well.
#   options_unsavable.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# OK in the dialog's client area: the button at (320, 280) 57x25.
ok_x=348 ok_y=292
xs_start
start_stopped
xs_press "$wid" velora
xs_keys Down Return
dialog=$(xs_window Option) || fail "no Options dialog"
rm -rf "$XDG_CONFIG_HOME/velora"
echo "not a folder" >"$XDG_CONFIG_HOME/velora"
xs_click "$dialog" "$ok_x" "$ok_y"
xs_window Velora 60 >/dev/null || fail "no message that the settings were not saved"
xs_keys Return
closed() { ! xs_window Option 1 >/dev/null && ! xs_window Velora 1 >/dev/null; }
xs_wait_for 30 closed || fail "the dialog stayed open after the message"
kill -0 "$XS_PLAYER_PID" 2>/dev/null || fail "the player ended"
echo "PASS: settings that cannot be saved are said once and the dialog closes"
