#!/usr/bin/env bash
# --seconds counts from the first sound. With a drive that takes a second more for every
# command, loading the disc takes several seconds: --seconds 2 --record still records, from
# the start of the track, and ends with status 0. A run stopped before any sound says so.
#   engine_seconds_from_first_sound.sh VELORA_ENGINE IMAGE.cue
set -uo pipefail
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export VELORA_DISC_FAULTS=0:slow=1000
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
block=37632
fail() { echo "FAIL: $*"; sed 's/^/engine: /' "$work/err" 2>/dev/null; exit 1; }
# track_offset N: where track N starts in the image, in bytes (INDEX 01 of the sheet).
track_offset() {
  awk -v want="$1" '$1 == "TRACK" {track = $2 + 0}
    $1 == "INDEX" && $2 == "01" && track == want {split($3, t, ":");
      print ((t[1] * 60 + t[2]) * 75 + t[3]) * 2352; exit}' "$cue"
}

timeout 120 "$engine" --track 2 --seconds 2 --record "$work/f.wav" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "--seconds 2 on a slow drive ended with status $status"
[ -f "$work/f.wav" ] || fail "no recording"
audio=$(($(stat -c %s "$work/f.wav") - 44))
[ "$audio" -ge "$block" ] || fail "the recording holds $audio bytes of sound"
cmp -s <(tail -c +45 "$work/f.wav") <(tail -c +$(($(track_offset 2) + 1)) "$bin" | head -c "$audio") ||
  fail "the recording is not track 2 from its start"
! grep -q 'before any sound' "$work/err" || fail "a run that recorded says it did not"
echo "recorded $audio bytes of track 2 in --seconds 2 on a drive of a second a command"

# Stopped while the slow drive still loads: nothing recorded, and the run says so.
"$engine" --track 2 --seconds 2 --record "$work/g.wav" >"$work/out" 2>"$work/err" &
pid=$!
# The engine catches SIGTERM (bit 15 of SigCgt) before it opens the drive.
caught() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
for ((i = 0; i < 600; i++)); do
  caught && break
  sleep 0.1
done
caught || fail "the engine never caught SIGTERM"
kill -s TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 143 ] || fail "stopped while loading: status $status"
grep -qx 'velora-engine: the run ended before any sound was recorded' "$work/err" ||
  fail "stopped while loading, the run did not say that nothing was recorded"
echo "PASS: --seconds counts from the first sound; a run stopped before it says so"
