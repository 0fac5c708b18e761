#!/usr/bin/env bash
# Unreadable frames on a drive that stays ready cost only themselves: what the virtual device
# plays of track 1 is the image's track with exactly those frames as silence, for a scratch of
# three frames and for a whole block of 16. On a drive that takes 200 ms over every command
# the block's rescue stops starting reads after its time limit (half a second): the frames not
# read by then are silence too, and the recording lists exactly the frames it holds as silence.
#   engine_scratches.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
bin=${cue%.cue}.bin
frame=2352

# track_frames N: the frames of audio track N, up to the next track's INDEX 01.
track_frames() {
  awk -v want="$1" '$1 == "TRACK" {track = $2 + 0}
    $1 == "INDEX" && $2 == "01" {split($3, t, ":"); start[track] = (t[1] * 60 + t[2]) * 75 + t[3]}
    END {print start[want + 1] - start[want]}' "$cue"
}

# expected FIRST FRAMES SILENT_FIRST SILENT_LAST: the image's FRAMES frames from FIRST with
# frames SILENT_FIRST..SILENT_LAST (disc addresses) as zeros.
expected() {
  local first=$1 frames=$2 from=$3 to=$4
  {
    dd if="$bin" bs=$frame skip="$first" count=$((from - first)) status=none
    dd if=/dev/zero bs=$frame count=$((to - from + 1)) status=none
    dd if="$bin" bs=$frame skip=$((to + 1)) count=$((first + frames - to - 1)) status=none
  } >"$work/expected.raw"
}

failed=0
frames1=$(track_frames 1)
for scratch in 1000-1002 1008-1023; do
  VELORA_DISC_FAULTS=0:unreadable=$scratch VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=50 \
    VELORA_AUDIO_CAPTURE=$work/played.raw "$engine" --program 1 >/dev/null
  expected 0 "$frames1" "${scratch%-*}" "${scratch#*-}"
  if cmp -s "$work/expected.raw" "$work/played.raw"; then
    echo "frames $scratch: the device played track 1 with exactly those frames silent"
  else
    echo "FAIL: frames $scratch: the device played $(stat -c %s "$work/played.raw") bytes, not" \
      "track 1 ($((frames1 * frame)) bytes) with those frames silent"
    failed=1
  fi
done

# Track 2 starts at frame $start2; its third block starts 32 frames in. A scratch at 42..44
# of it: the first half of the block reads (200 ms), the second fails (400 ms), its first
# quarter fails (600 ms), and no read starts after that.
start2=$(track_frames 1)
status=0
VELORA_DISC_FAULTS=0:slow=200,0:unreadable=$((start2 + 42))-$((start2 + 44)) \
  "$engine" --program 2 --seconds 8 --record "$work/slow.wav" >/dev/null 2>"$work/slow.err" ||
  status=$?
[ "$status" -eq 5 ] || { echo "FAIL: the slow run ended with $status"; cat "$work/slow.err"; failed=1; }
recorded=$((($(stat -c %s "$work/slow.wav") - 44) / frame))
if [ "$recorded" -lt 48 ]; then
  echo "FAIL: only $recorded frames recorded in 8 s"; failed=1
else
  expected "$start2" "$recorded" $((start2 + 40)) $((start2 + 47))
  if cmp -s "$work/expected.raw" <(tail -c +45 "$work/slow.wav"); then
    echo "slow drive: $recorded frames recorded, frames 40..47 of track 2 silent"
  else
    echo "FAIL: the slow drive's recording is not track 2 with frames 40..47 silent"; failed=1
  fi
fi
grep -q "unreadable frames.* $((start2 + 40))-$((start2 + 47))\$" "$work/slow.err" ||
  { echo "FAIL: the silent frames are not listed exactly:"; cat "$work/slow.err"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS: scratches cost only their frames, within the time limit"
exit $failed
