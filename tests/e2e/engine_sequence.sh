#!/usr/bin/env bash
# A programmed sequence is reported in the program's order, each track with its CD-Text title
# under it and the disc's title and performer first, and a track played to its natural end is
# heard to its last block: the virtual device's capture equals a recording of it.
#   engine_sequence.sh VELORA_ENGINE IMAGE.cue TRACK
set -euo pipefail
engine=$1 cue=$2 track=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$engine" --program 3,1,2 --record "$work/program.wav" >"$work/program.out"
reported=$(grep '^track' "$work/program.out" | tr '\n' ' ')
[ "$reported" = "track 03 track 01 track 02 " ] || { echo "FAIL: reported $reported"; exit 1; }
titles=$(grep -v '^recorded' "$work/program.out" | tr '\n' '|')
expected='disc title: Velora Demo Disc|disc performer: Velora|track 03|  title: Chords and noise|'
expected+='track 01|  title: Voice over strings|track 02|  title: Drums with rests|'
[ "$titles" = "$expected" ] || { echo "FAIL: titles reported as $titles"; exit 1; }

"$engine" --program "$track" --record "$work/track.wav" >/dev/null
# Twice real time: the blocks the device still holds at the end last over half a second.
VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=2 VELORA_AUDIO_CAPTURE=$work/played.raw \
  "$engine" --program "$track"
tail -c +45 "$work/track.wav" >"$work/track.raw"
echo "recorded $(stat -c %s "$work/track.raw") bytes, the device played $(stat -c %s "$work/played.raw")"
cmp "$work/track.raw" "$work/played.raw"
echo "PASS: the program in its order, with its titles; the whole track heard"
