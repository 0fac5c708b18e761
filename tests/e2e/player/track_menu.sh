#!/usr/bin/env bash
# The track menu: "Select track", the third item chosen with the keyboard, and track 3 plays
# from its start.
#   track_menu.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_AUDIO_SPEED=2
xs_start
start_stopped
xs_popup "$wid" track || fail "no track menu"
xs_keys Down Down Down Return
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "the choice played nothing"
played=$(xs_size "$XS_CAPTURE")
[ "$(played_from "$(track_offset 3)")" -ge "$played" ] || fail "what plays is not track 3"
echo "PASS: track 3 from its start"
