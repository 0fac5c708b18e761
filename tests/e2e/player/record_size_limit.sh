#!/usr/bin/env bash
# Recording into a file that cannot grow past 1 MB (the player runs under a file size limit, as
# on a full disk): the player stops, shows one message, and the file's header counts every byte
# after it.
#   record_size_limit.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
xs_settings_tips_off
# The limit binds the player alone, root or not; 1024 blocks of 1 KiB.
xs_start_player bash -c 'ulimit -f 1024 && exec "$@"' velora "$velora"
wid=$(xs_main_window) || fail "no VELORA window"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
cp "$XS_WORK/labels-settled.png" "$XS_WORK/stopped.png"
wav=$XS_WORK/recorded.wav
xs_record "$wid" "$wav" || fail "could not set up the recording"
xs_press "$wid" play
xs_window Velora 60 >/dev/null || fail "no message when the file could not grow"
size=$(xs_size "$wav")
[ "$size" -le $((1024 * 1024)) ] || fail "the file grew past the limit: $size bytes"
[ "$size" -gt $((44 + block)) ] || fail "nothing recorded: $size bytes"
field() { od -An -tu4 -j"$1" -N4 "$wav" | tr -d ' '; }
[ "$(field 40)" -eq $((size - 44)) ] || fail "data size $(field 40) in a file of $size bytes"
[ "$(field 4)" -eq $((size - 8)) ] || fail "RIFF size $(field 4) in a file of $size bytes"
xs_keys Return
gone() { ! xs_window Velora 1 >/dev/null; }
xs_wait_for 30 gone || fail "the message did not close"
xs_wait_for 30 xs_labels_like "$wid" "$XS_WORK/stopped.png" || fail "the player did not stop"
# One message: none follows while the labels stay stopped.
xs_wait_for 30 xs_labels_settled "$wid" || fail "the labels did not settle"
gone || fail "a second message"
[ "$(xs_size "$XS_CAPTURE")" -eq 0 ] || fail "something was played aloud"
echo "PASS: a recording cut short by the size limit stops the player with one message"
