#!/usr/bin/env bash
# The player as the package installs it, run from a scratch root where the package was
# unpacked: its main window appears, Play reaches the sound device, "Help" opens the help file
# beside the unpacked program, and the visualization plug-in found there draws.
#   unpacked_player.sh ROOT IMAGE.cue
set -euo pipefail
root=$(realpath "$1")
# The player as the package starts it: /usr/bin/velora, a relative link to the program.
source "$(dirname "$0")/../e2e/player/xsession.sh" "$root/usr/bin/velora" "$(realpath "$2")"
[ -L "$root/usr/bin/velora" ] || fail "the package's /usr/bin/velora is not a link"
program=$(dirname "$(readlink -f "$root/usr/bin/velora")")
case "$program" in "$root"/usr/lib/*) ;; *) fail "/usr/bin/velora leads to $program" ;; esac

xs_start
# What the desktop is asked to open, written down instead of opened.
mkdir -p "$XS_WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$XS_WORK/opened" >"$XS_WORK/bin/xdg-open"
chmod +x "$XS_WORK/bin/xdg-open"
export PATH=$XS_WORK/bin:$PATH

start_stopped
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "Play played nothing"
[ "$(played_from "$(track_offset 1)")" -ge $((4 * block)) ] ||
  fail "what was played is not track 1 of the disc"

# "Help": five items up from the end of the "Velora" menu.
xs_popup "$wid" velora || fail "no popup menu"
xs_keys Up Up Up Up Up Return
xs_wait_for 30 grep -q . "$XS_WORK/opened" || fail "Help opened nothing"
opened=$(head -n1 "$XS_WORK/opened")
case "$opened" in
  "file://$program/velora~1.hlp" | "$program/velora~1.hlp") ;;
  *) fail "Help opened $opened, not the help file beside the unpacked program" ;;
esac
[ -f "$program/velora~1.hlp" ] || fail "no help file at $program"

# A double click on the star starts the plug-in the player found beside itself.
xs_double_click "$wid" 105 68
vid=$(xs_window "Velora Visualization" 60) || fail "the unpacked plug-in did not start"
import -window "$vid" "png:$XS_WORK/vis.png"
xs_double_click "$wid" 105 68

xs_menu_exit "$wid" || fail "no popup menu to exit from"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
[ "$XS_PLAYER_STATUS" -eq 0 ] || fail "the player ended with status $XS_PLAYER_STATUS"
echo "PASS: the unpacked player played, opened its help file and ran its plug-in"
