#!/usr/bin/env bash
# A pause of 10 s while recording (from the effects panel, through the media controls on a
# session bus of the test's own): the file does not grow while paused, and after the resume
# and a stop its data is track 1 from its start, every frame once, with no gap and nothing
# doubled. The emulated drive reads slowly, so that the pause comes in the middle of the track.
#   record_pause.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_DISC_FAULTS=0:slow=40
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus
start_stopped
wav=$XS_WORK/take.wav
xs_record "$wid" "$wav" || fail "could not set up the recording"
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
ctl play
xs_wait_for 60 xs_at_least "$wav" $((44 + 4 * block)) || fail "nothing recorded"
ctl pause
xs_wait_for 30 is status Paused || fail "status $(ctl status), not Paused"
# The block under way still goes into the file as the pause takes effect.
xs_wait_for 10 eval '[ "$(od -An -tu4 -j40 -N4 "$wav" | tr -d " ")" -eq $(($(xs_size "$wav") - 44)) ]' ||
  fail "the header does not count the data"
paused=$(xs_size "$wav")
# The pause itself: ten seconds in which the file must not grow.
for _ in $(seq 20); do
  sleep 0.5
  [ "$(xs_size "$wav")" -eq "$paused" ] || fail "the file grew from $paused while paused"
done
ctl play
xs_wait_for 30 is status Playing || fail "status $(ctl status), not Playing after the pause"
xs_wait_for 60 xs_at_least "$wav" $((paused + 4 * block)) || fail "nothing recorded after the pause"
ctl stop
xs_wait_for 30 is status Stopped || fail "stop did not stop"
finished() { [ "$(od -An -tu4 -j40 -N4 "$wav" | tr -d ' ')" -eq $(($(xs_size "$wav") - 44)) ]; }
xs_wait_for 30 finished || fail "the file's header does not count its data"
data=$(($(xs_size "$wav") - 44))
[ $((data % frame)) -eq 0 ] && [ "$data" -gt $((paused - 44)) ] || fail "$data bytes of data"
cmp <(tail -c +45 "$wav") <(tail -c +$(($(track_offset 1) + 1)) "$bin" | head -c "$data") || fail "the recording is not track 1 unbroken"
echo "PASS: a 10 s pause in $((data / frame)) frames recorded, none lost or doubled"
