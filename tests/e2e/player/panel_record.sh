#!/usr/bin/env bash
# Recording from the effects panel: "Select a file" names the WAV file in the folder
# "tracks", "Enable Record" ticked, Play records track 1 into that file and Exit finishes it.
# With no effect on its data is the image's bytes of track 1, and its header counts them.
#   panel_record.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# Every drive command 40 ms slower: recording is not paced by a sound device, and each track
# is recorded into the same file; this keeps it in track 1 until Stop.
export VELORA_DISC_FAULTS=0:slow=40
xs_start
mkdir -p "$XS_WORK/tracks"
cd "$XS_WORK"
start_stopped
xs_press "$wid" output
# shellcheck disable=SC2086
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET || fail "the panel did not open"
xs_press_panel "$wid" record

xs_player_windows >"$XS_WORK/windows-before"
xs_press_panel "$wid" select
xs_wait_for 60 xs_new_window "$XS_WORK/windows-before" || fail "no file dialog"
# The dialog opens in "tracks" with the name field focused: typing goes there once the dialog
# has the keyboard.
dialog=$(xs_player_windows | comm -13 "$XS_WORK/windows-before" - | xs_first)
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
xs_wait_for 30 has_keyboard "$dialog" || fail "the file dialog did not take the keyboard"
xs_type "take.wav"
xs_keys Return
wav=$XS_WORK/tracks/take.wav
xs_wait_for 30 eval '[ "$(xs_player_windows | wc -l)" -eq 2 ]' || fail "the dialog stayed open"

xs_press "$wid" play
xs_wait_for 60 xs_at_least "$wav" $((44 + 4 * block)) || fail "nothing recorded into $wav"
xs_menu_exit "$wid" || fail "no Velora menu"
xs_wait_for 60 xs_player_ended || fail "the player did not end"

field() { od -An -tu4 -j"$1" -N4 "$wav" | tr -d ' '; }
size=$(xs_size "$wav")
[ "$(field 40)" -eq $((size - 44)) ] || fail "data size $(field 40) in a file of $size bytes"
cmp -s <(tail -c +45 "$wav") <(head -c $((size - 44)) "$bin") || fail "the recording is not track 1 ($size bytes)"
echo "PASS: $((size - 44)) bytes of track 1 recorded into tracks/take.wav"
