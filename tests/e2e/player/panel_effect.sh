#!/usr/bin/env bash
# An effect switched on on the effects panel while the disc plays is heard from the next
# block: the virtual device's capture is the image's track 1 up to a block boundary no
# earlier than what had been heard at the click and no later than the blocks already queued
# on the device then, and differs from the image after it.
#   panel_effect.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
xs_press "$wid" output
# shellcheck disable=SC2086
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET || fail "the panel did not open"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((3 * block)) || fail "Play played nothing"

heard=$(xs_size "$XS_CAPTURE")
xs_press_panel "$wid" vocal
clicked=$(xs_size "$XS_CAPTURE")
xs_wait_for 60 diverged_from 0 || fail "vocal cancel was never heard"
changed=$(played_from 0)
# At most 5 blocks on the device and one in the streaming thread's hands when the box ticked.
queued=$((6 * block))
[ "$changed" -ge "$heard" ] || fail "the capture changed at $changed, before the click at $heard"
[ "$changed" -le $((clicked + queued)) ] ||
  fail "the capture changed at $changed, later than the queue after $clicked"
[ $((changed % block)) -eq 0 ] || fail "the change at $changed is not at a block's start"
echo "PASS: vocal cancel heard from byte $changed (clicked at $heard..$clicked)"
