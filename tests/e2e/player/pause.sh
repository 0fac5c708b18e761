#!/usr/bin/env bash
# Pause and resume through the desktop's media controls (playerctl on a session bus of the
# test's own): PlaybackStatus goes Playing, Paused, Playing; the virtual device is quiet while
# paused, and what it played across the pause is track 1 from its start, every byte once.
# Then the volume set to 0.5 halves the samples the device plays, and DesktopEntry names the
# installed desktop entry.
#   pause.sh VELORA IMAGE.cue APP_ID
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
app_id=$3
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus
chunk=4096

start_stopped
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
ctl play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "play played nothing"
ctl pause
xs_wait_for 30 is status Paused || fail "status $(ctl status), not Paused"
paused=$(xs_size "$XS_CAPTURE")
# Two seconds of a real pause: the device plays nothing more (but the chunk under way).
for _ in $(seq 20); do
  sleep 0.1
  [ "$(xs_size "$XS_CAPTURE")" -le $((paused + chunk)) ] || fail "the device played on while paused"
done
ctl play
xs_wait_for 30 is status Playing || fail "status $(ctl status), not Playing after the pause"
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((paused + 8 * block)) || fail "nothing played after the pause"
size=$(xs_size "$XS_CAPTURE")
[ "$(played_from 0)" -ge $((size / frame * frame)) ] ||
  fail "the capture across the pause is not track 1: $(played_from 0) of $size bytes"

ctl volume 0.5
# The device keeps 16 bits a channel: 0.5 is 0x8000 of 0xFFFF.
half() { awk -v v="$(ctl volume)" 'BEGIN {exit !(v > 0.4999 && v < 0.5001)}'; }
xs_wait_for 30 half || fail "volume $(ctl volume), not 0.5"
from=$(xs_size "$XS_CAPTURE")
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((from + 8 * block)) || fail "nothing played at 0.5"
# The device's samples after the change, against the image's halved (toward zero), at the same
# place: nothing jumped.
python3 - "$XS_CAPTURE" "$bin" $((from + 2 * block)) $((4 * block)) <<'PY' || fail "the samples are not halved"
import struct, sys
capture, image, start, length = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def samples(path):
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read(length)
    return struct.unpack("<%dh" % (len(data) // 2), data)
played, disc = samples(capture), samples(image)
halved = [int(s * 0x8000 / 0xFFFF) for s in disc]
sys.exit(0 if len(played) == length // 2 and list(played) == halved and any(disc) else 1)
PY

entry=$(dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.velora \
  /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
  string:org.mpris.MediaPlayer2 string:DesktopEntry | awk '{print $NF}')
[ "$entry" = "$app_id" ] || fail "DesktopEntry is '$entry', not '$app_id'"
ctl stop
echo "PASS: paused and resumed with every byte once, volume 0.5 halves the samples, entry $entry"
