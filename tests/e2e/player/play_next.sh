#!/usr/bin/env bash
# Play starts the demo disc at track 1: the virtual device plays the image's bytes from the
# track's start and the labels change. Next then goes on with track 2 from its start before
# track 1 has ended, at once: none of the sound queued for the device before the click is heard.
#   play_next.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_AUDIO_SPEED=2
xs_start
start_stopped
xs_labels "$wid" "$XS_WORK/stopped.png"

xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "Play played nothing"
played=$(xs_size "$XS_CAPTURE")
[ "$(played_from 0)" -ge "$played" ] || fail "the first $played bytes played are not track 1"
xs_wait_for 30 xs_labels_unlike "$wid" "$XS_WORK/stopped.png" || fail "the labels stayed"

xs_press "$wid" next
xs_wait_for 60 diverged_from 0 || fail "track 1 played on"
track2=$(track_offset 2)
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $(($(played_from 0) + 4 * block)) || fail "playing stopped"
read -r first at < <(jump 0 0 "$track2" "$track2") || fail "no switch to track 2's start"
[ "$first" -gt 0 ] && [ "$first" -lt "$track2" ] || fail "track 1 played $first bytes"
played_rest_is "$first" "$track2" || fail "after $first bytes of track 1 no track 2"
echo "PASS: $first bytes of track 1, then track 2 from its start"
