#!/usr/bin/env bash
# Plays a track with every effect on through the virtual sound device and records the same
# track with the same settings: what the device played must equal the recording, and both
# must differ from the plain track, lengthened by the key shift.
#   engine_capture.sh VELORA_ENGINE IMAGE.cue TRACK
set -euo pipefail
engine=$1 cue=$2 track=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
effects=(--vocal --eq 0,2,4,5,6,8,10,3,1,7 --key -3 --echo 4)

"$engine" --program "$track" "${effects[@]}" --record "$work/effects.wav"
"$engine" --program "$track" --record "$work/plain.wav"
VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=40 VELORA_AUDIO_CAPTURE=$work/played.raw \
  "$engine" --program "$track" "${effects[@]}"

tail -c +45 "$work/effects.wav" >"$work/effects.raw"
tail -c +45 "$work/plain.wav" >"$work/plain.raw"
cmp "$work/effects.raw" "$work/played.raw"
frames=$(( $(stat -c %s "$work/plain.raw") / 2352 ))
blocks=$(( frames / 16 )) rest=$(( frames % 16 ))
# Key -3 makes every block of 37632 bytes 43276 bytes long, and the last, shorter one 1.15
# times its length (2704.8 bytes a frame: never a half to round) cut to whole sample frames.
last=$(( (rest * 27048 + 5) / 10 ))
expected=$(( blocks * 43276 + last - last % 4 ))
[ "$(stat -c %s "$work/effects.raw")" -eq "$expected" ] || { echo "FAIL: length"; exit 1; }
if cmp -s "$work/plain.raw" <(head -c "$(stat -c %s "$work/plain.raw")" "$work/effects.raw"); then
  echo "FAIL: the effects changed nothing"; exit 1
fi
echo "PASS: $frames frames; the device played exactly what was recorded"
