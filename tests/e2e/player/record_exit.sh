#!/usr/bin/env bash
# Closing the player (menu "Exit") while it records: the WAV file is finished, its header
# counts every byte after it, those bytes are the disc's audio from track 1, and the player
# ends with status 0.
#   record_exit.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# Every drive command 40 ms slower: recording (not paced by a sound device) lasts long enough
# to close the player in the middle of it.
export VELORA_DISC_FAULTS=0:slow=40
xs_start
start_stopped
wav=$XS_WORK/recorded.wav
xs_record "$wid" "$wav" || fail "could not set up the recording"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$wav" $((44 + 3 * block)) || fail "nothing recorded"
xs_menu_exit "$wid" || fail "no Velora menu"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
[ "$XS_PLAYER_STATUS" -eq 0 ] || fail "the player ended with $XS_PLAYER_STATUS"

field() { od -An -tu4 -j"$1" -N4 "$wav" | tr -d ' '; }
size=$(xs_size "$wav")
[ "$(field 4)" -eq $((size - 8)) ] || fail "RIFF size $(field 4) in a file of $size bytes"
[ "$(field 40)" -eq $((size - 44)) ] || fail "data size $(field 40) in a file of $size bytes"
cmp -s <(tail -c +45 "$wav") <(head -c $((size - 44)) "$bin") || fail "the recording is not track 1"
echo "PASS: $((size - 44)) bytes recorded, the file finished at Exit"
