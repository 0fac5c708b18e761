#!/usr/bin/env bash
# A player whose sound device cannot be opened: start-up says "Open wave device fail!"; Play
# tries the device again, says so once more and stays stopped, where it used to race through
# the disc in silence.
#   play_without_device.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
xs_settings_tips_off
VELORA_AUDIO_DEVICE=velora-test-no-such-device xs_start_player "$velora"
xs_window Velora 60 >/dev/null || fail "no message at start-up"
xs_keys Return
wid=$(xs_main_window) || fail "no VELORA window"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
cp "$XS_WORK/labels-settled.png" "$XS_WORK/stopped.png"
xs_press "$wid" play
xs_window Velora 60 >/dev/null || fail "no message on Play"
xs_keys Return
gone() { ! xs_window Velora 1 >/dev/null; }
xs_wait_for 30 gone || fail "the message did not close"
xs_wait_for 30 xs_labels_settled "$wid" || fail "the labels did not settle"
xs_same_image "$XS_WORK/labels-settled.png" "$XS_WORK/stopped.png" || fail "the player did not stay stopped"
echo "PASS: Play without a sound device says so and stays stopped"
