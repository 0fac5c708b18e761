#!/usr/bin/env bash
# Records one track of a disc image with velora-engine, effects off, and compares it with
# cd-paranoia's rip of the same image: our data must be its first whole blocks of 16 frames.
#   engine_rip.sh VELORA_ENGINE IMAGE.cue TRACK
set -euo pipefail
engine=$1 cue=$2 track=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$engine" --program "$track" --record "$work/ours.wav"
(cd "$work" && cd-paranoia -q -d "$cue" -B -- "$track" >/dev/null 2>&1)
reference=$(ls "$work"/track*.cdda.wav)

tail -c +45 "$work/ours.wav" >"$work/ours.raw"
tail -c +45 "$reference" >"$work/reference.raw"
frames=$(( $(stat -c %s "$work/reference.raw") / 2352 ))
expected=$(( frames / 16 * 16 * 2352 ))
actual=$(stat -c %s "$work/ours.raw")
echo "track $track: $frames frames; recorded $actual bytes, whole blocks hold $expected"
[ "$actual" -eq "$expected" ] || { echo "FAIL: wrong length"; exit 1; }
head -c "$expected" "$work/reference.raw" | cmp - "$work/ours.raw"
header_size=$(od -An -tu4 -j40 -N4 "$work/ours.wav" | tr -d ' ')
[ "$header_size" -eq "$actual" ] || { echo "FAIL: header says $header_size bytes"; exit 1; }
echo "PASS: bit-identical to cd-paranoia's rip"
