#!/usr/bin/env bash
# Recording from the effects panel across a track change: "Enable Record" ticked, the file
# named in the panel, track 4 chosen from the track menu. Normal mode goes on into
# track 5, the last, and stops at its end, which finishes the file: its data is the image's
# tracks 4 and 5 one after the other, every frame of both, and its header counts them.
#   record_tracks.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
wav=$XS_WORK/take.wav
xs_record "$wid" "$wav" || fail "could not set up the recording"

xs_popup "$wid" track || fail "no track menu"
xs_keys Down Down Down Down Return
from=$(track_offset 4)
end=$(audio_end)
expected=$((end - from))
xs_wait_for 120 xs_at_least "$wav" $((44 + expected)) || fail "$(xs_size "$wav") bytes recorded of $((44 + expected))"
# Nothing more is written once the disc's end has stopped the player, which then shows the
# first track as at its start.
xs_wait_for 60 xs_labels_like "$wid" "$XS_WORK/labels-settled.png" || fail "the player did not stop at the disc's end"
field() { od -An -tu4 -j"$1" -N4 "$wav" | tr -d ' '; }
size=$(xs_size "$wav")
[ "$size" -eq $((44 + expected)) ] || fail "the file holds $size bytes, not 44 + $expected"
[ "$(field 40)" -eq "$expected" ] || fail "data size $(field 40), not $expected"
cmp <(tail -c +45 "$wav") <(tail -c +$((from + 1)) "$bin" | head -c "$expected") ||
  fail "the recording is not tracks 4 and 5"
xs_menu_exit "$wid" || fail "no Velora menu"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
echo "PASS: tracks 4 and 5, $((expected / 2352)) frames, recorded into one file"
