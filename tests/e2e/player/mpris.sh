#!/usr/bin/env bash
# The desktop's media controls on the real player, through playerctl over a session bus of the
# test's own: play starts the demo disc (the virtual device plays), the position moves, next
# goes to track 2 with the sheet's title, loop Track makes Repeat one the playback mode (the
# mode menu, photographed before and after, changes its mark), a new position within the track
# is taken (Seeked), next in Repeat one starts track 2 again, and stop stops. dbus-monitor sees
# a PropertiesChanged signal for each change.
#   mpris.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
# The session leaves the bus out so that the tray takes X11; this test wants the player on it.
export DBUS_SESSION_BUS_ADDRESS=$bus

# beyond SECONDS, before SECONDS: the position is past, or short of, SECONDS (for waits).
position_is() {
  awk -v p="$(ctl position)" -v s="$2" -v op="$1" \
    'BEGIN {exit !(p != "" && (op == ">" ? p + 0 > s + 0 : p + 0 < s + 0))}'
}
beyond() { position_is '>' "$1"; }
before() { position_is '<' "$1"; }
# signalled NAME VALUE: a PropertiesChanged signal carried NAME with a plain value VALUE, as
# dbus-monitor prints it ("Playing" for a text).
signalled() {
  awk -v name="string \"$1\"" -v value="$2" '
    index($0, name) {look = 1; next}
    look && index($0, value) {found = 1; exit}
    look && /dict entry\(/ {look = 0}
    END {exit !found}' "$XS_WORK/signals.txt"
}
# signalled_track N: a PropertiesChanged signal carried the metadata of track N (only the
# metadata holds object paths).
signalled_track() { grep -q "object path \"/org/velora/track/$1\"" "$XS_WORK/signals.txt"; }
seeked() { grep -c 'member=Seeked' "$XS_WORK/signals.txt" || true; }
# sheet_title N: the TITLE line of track N in the CUE sheet.
sheet_title() {
  awk -v want="$1" '$1 == "TRACK" {track = $2 + 0}
    $1 == "TITLE" && track == want {sub(/^[^"]*"/, ""); sub(/"[^"]*$/, ""); print; exit}' "$cue"
}
# mode_menu OUT: the playback-mode menu as it pops up, photographed, then closed.
mode_menu() {
  local menu
  xs_popup "$wid" mode || return 1
  menu=$(xs_player_windows | comm -13 "$XS_WORK/windows-before" - | xs_first) || return 1
  import -window "$menu" "png:$1"
  xs_keys Escape
  xs_wait_for 30 gone "$menu"
}
gone() { ! xs_mapped "$1"; }

dbus-monitor "type='signal',path='/org/mpris/MediaPlayer2'" >"$XS_WORK/signals.txt" 2>/dev/null &
xs_pids+=($!)
# The monitor's first line tells it is listening.
xs_wait_for 30 grep -q . "$XS_WORK/signals.txt" || fail "dbus-monitor did not start"

start_stopped
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
mode_menu "$XS_WORK/menu-normal.png" || fail "no mode menu"

ctl play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "play played nothing"
[ "$(played_from 0)" -ge $((4 * block)) ] || fail "what plays is not track 1"
xs_wait_for 30 signalled PlaybackStatus '"Playing"' || fail "no PropertiesChanged to Playing"
xs_wait_for 30 beyond 1 || fail "the position stayed at $(ctl position)"
first=$(ctl position)
xs_wait_for 30 beyond "$first" || fail "the position stayed at $first"

ctl next
xs_wait_for 30 is metadata mpris:trackid "'/org/velora/track/2'" || fail "next did not go to track 2"
xs_wait_for 30 signalled_track 2 || fail "no PropertiesChanged to track 2"
title=$(sheet_title 2)
[ -n "$title" ] || fail "the sheet names no title for track 2"
xs_wait_for 30 is metadata title "$title" || fail "title '$(ctl metadata title)', not '$title'"

ctl loop Track
xs_wait_for 30 is loop Track || fail "loop is $(ctl loop), not Track"
xs_wait_for 30 signalled LoopStatus '"Track"' || fail "no PropertiesChanged to LoopStatus Track"
mode_menu "$XS_WORK/menu-repeat-one.png" || fail "no mode menu after loop Track"
! xs_same_image "$XS_WORK/menu-normal.png" "$XS_WORK/menu-repeat-one.png" ||
  fail "the mode menu looks as it did in Normal"

# Track 2 lasts 22 s: 15 s is well ahead of where it plays now.
jumps=$(seeked)
ctl position 15
xs_wait_for 30 beyond 14 || fail "the position did not move to 15 s: $(ctl position)"
xs_wait_for 30 eval '[ "$(seeked)" -gt "$jumps" ]' || fail "no Seeked signal"
# Repeat one: next starts track 2 again from its start, where Normal would go to track 3.
ctl next
xs_wait_for 30 before 10 || fail "next in Repeat one did not start again: $(ctl position)"
is metadata mpris:trackid "'/org/velora/track/2'" || fail "next in Repeat one left track 2"

ctl stop
xs_wait_for 30 is status Stopped || fail "stop did not stop"
xs_wait_for 30 signalled PlaybackStatus '"Stopped"' || fail "no PropertiesChanged to Stopped"
echo "PASS: play, position, next with its title, loop Track, a new position, stop; each signalled"
