#!/usr/bin/env bash
# A player with no sound server and no sound card: once the main window is on the screen,
# start-up says "Open wave device fail!" with the devices tried, their errors and what to
# check; Play tries the device again, says so once more and stays stopped, where it used to
# race through the disc in silence.
#   play_without_device.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
xs_settings_tips_off
# No server answers, and ALSA's "default" leads to a card that is not there.
export PULSE_SERVER=unix:$XS_WORK/no-server PIPEWIRE_REMOTE=$XS_WORK/no-server HOME=$XS_WORK
echo 'pcm.!default { type hw card 31 }' >"$HOME/.asoundrc"
unset VELORA_AUDIO_DEVICE
xs_start_player "$velora"
xs_window Velora 60 >/dev/null || fail "no message at start-up"
wid=$(xs_main_window 1) || fail "the message came before the main window"
for part in "No sound server answered (" "the ALSA device \"default\" cannot be opened (" \
  "(PipeWire or PulseAudio) is running" 'a member of the group "audio"'; do
  grep -qF "$part" "$XS_WORK/player.out" || fail "the message does not say: $part"
done
xs_keys Return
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
