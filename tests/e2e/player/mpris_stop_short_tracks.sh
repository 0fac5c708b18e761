#!/usr/bin/env bash
# playerctl stop on a disc of 99 tracks of one frame each, played over and over (loop
# Playlist): the player is between two tracks most of the time, and stop must stop it at
# every try. playerctl sends Stop only while CanPlay is true.
#   mpris_stop_short_tracks.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus

# The sheet: track N starts at frame N - 1 of a file of 99 frames.
short=$XS_WORK/short
head -c $((99 * frame)) /dev/urandom >"$short.bin"
{
  echo 'FILE "short.bin" BINARY'
  for ((n = 1; n <= 99; n++)); do
    printf '  TRACK %02d AUDIO\n    INDEX 01 00:%02d:%02d\n' "$n" $(((n - 1) / 75)) $(((n - 1) % 75))
  done
} >"$short.cue"
export VELORA_DISC_IMAGES=$short.cue

start_stopped
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
ctl loop Playlist
xs_wait_for 30 is loop Playlist || fail "loop is $(ctl loop), not Playlist"
for ((try = 1; try <= 12; try++)); do
  ctl play || fail "playerctl did not send play at try $try"
  xs_wait_for 30 is status Playing || fail "play did not play at try $try"
  ctl stop || fail "playerctl did not send stop at try $try (CanPlay was false)"
  xs_wait_for 10 is status Stopped || fail "stop was lost at try $try"
done
echo "PASS: stop stopped the disc of one-frame tracks at each of $((try - 1)) tries"
