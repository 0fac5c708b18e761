#!/usr/bin/env bash
# Reverse goes back 10 s (the default step) in the track being played, Fast forward 10 s: the
# device plays the image's bytes on from there.
#   fast_reverse.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# Track 1 lasts 34 s: at 3 times real time a loaded machine still checks each step well
# before the track ends.
export VELORA_AUDIO_SPEED=3
step=$((10 * 75 * 2352))
xs_start
start_stopped
xs_press "$wid" play
# More than the step played, so that going back stays inside track 1.
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((step + 16 * block)) || fail "Play played too little"

xs_press "$wid" reverse
xs_wait_for 60 diverged_from 0 || fail "Reverse changed nothing"
before=$(played_from 0)
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((before + 4 * block)) || fail "playing stopped"
[ "$before" -gt "$step" ] || fail "only $before bytes before going back"
played_rest_is "$before" $((before - step)) || fail "after $before bytes not 10 s back"

xs_press "$wid" fast
# The capture from $before holds the image from $before - step: its first run, then a jump.
xs_wait_for 60 diverged_from $((before - step)) "$before" || fail "Fast changed nothing"
again=$(played_from $((before - step)) "$before")
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((before + again + 4 * block)) || fail "playing stopped"
played_rest_is $((before + again)) $((before + again)) || fail "Fast did not go 10 s on"
echo "PASS: back 10 s after $before bytes, on 10 s after $again more"
