#!/usr/bin/env bash
# Two hurried presses of the tray button while playing (5 ms apart): the first stops and opens
# the tray, the second waits for it and closes the tray again, so the disc comes back stopped,
# where a press taken inside the first's stop left the tray open for good ("00/00").
#   tray_double_press.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
cp "$XS_WORK/labels-settled.png" "$XS_WORK/stopped.png"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((2 * block)) || fail "play played nothing"
# The stop's wait for the streaming thread can be shorter than 20 ms (the thread between two
# blocks); 5 ms apart, the second press reaches the player while the first still waits.
xs_double_press "$wid" tray 5
xs_wait_for 60 xs_labels_like "$wid" "$XS_WORK/stopped.png" || fail "the disc did not come back"
echo "PASS: two quick tray presses open and close the tray, the disc back and stopped"
