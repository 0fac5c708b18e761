#!/usr/bin/env bash
# Normal mode from track 1 to the end of the disc: the virtual device plays the image's audio
# from track 1's first frame to the last audio frame, byte for byte, with no frame missing,
# doubled or inserted at any track change, and playback then stops.
#   play_disc.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_AUDIO_SPEED=8
xs_start
start_stopped
end=$(audio_end)
xs_press "$wid" play
# The device writes its capture through a buffer of a few kilobytes, complete once it closes.
xs_wait_for 240 xs_at_least "$XS_CAPTURE" $((end - 8192)) ||
  fail "the disc played $(xs_size "$XS_CAPTURE") of $end bytes"
# What is left plays in milliseconds; nothing more comes once the last track has ended and the
# player shows the first track, stopped, as at its start.
xs_wait_for 60 xs_labels_like "$wid" "$XS_WORK/labels-settled.png" || fail "the player did not stop at the disc's end"
xs_menu_exit "$wid" || fail "no Velora menu"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
size=$(xs_size "$XS_CAPTURE")
[ "$size" -eq "$end" ] || fail "the device played $size bytes; the disc's audio is $end"
cmp "$XS_CAPTURE" <(head -c "$end" "$bin") || fail "what was played is not the disc's audio"
echo "PASS: $((end / 2352)) frames, the disc's audio from track 1 to its end"
