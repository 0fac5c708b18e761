#!/usr/bin/env bash
# Reverse goes back 10 s (the default step) in the track being played, Fast forward 10 s: the
# device plays the image's bytes on from there at once. The step counts from where the stream
# has read to, which is up to the device's six blocks ahead of what is heard.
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

ahead=$((7 * block))
xs_press "$wid" reverse
xs_wait_for 60 diverged_from 0 || fail "Reverse changed nothing"
heard=$(played_from 0)
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((heard + 4 * block)) || fail "playing stopped"
read -r before back < <(jump 0 0 $((heard - step)) $((heard - step + ahead))) ||
  fail "after $heard bytes not 10 s back"
[ "$before" -gt "$step" ] || fail "only $before bytes before going back"
played_rest_is "$before" "$back" || fail "after $before bytes not 10 s back"

xs_press "$wid" fast
# The capture from $before holds the image from $back: its first run, then a jump.
xs_wait_for 60 diverged_from "$back" "$before" || fail "Fast changed nothing"
run=$(played_from "$back" "$before")
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((before + run + 4 * block)) || fail "playing stopped"
read -r cut on < <(jump "$before" "$back" $((back + run + step)) $((back + run + step + ahead))) ||
  fail "Fast did not go 10 s on"
played_rest_is "$cut" "$on" || fail "Fast did not go 10 s on"
echo "PASS: back 10 s after $before bytes, on 10 s after $((cut - before)) more"
