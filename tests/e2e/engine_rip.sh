#!/usr/bin/env bash
# Records each audio track of a disc image with velora-engine, effects off, and compares it
# with cd-paranoia's rip of the same image: every byte of the track, its last frames too.
#   engine_rip.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

tracks=$(awk '$1 == "TRACK" && $3 == "AUDIO" { print $2 + 0 }' "$cue")
for track in $tracks; do
  "$engine" --program "$track" --record "$work/ours.wav" >/dev/null
  rm -f "$work"/track*.cdda.wav
  (cd "$work" && cd-paranoia -q -d "$cue" -B -- "$track" >/dev/null 2>&1)
  reference=$(ls "$work"/track*.cdda.wav)
  tail -c +45 "$work/ours.wav" >"$work/ours.raw"
  tail -c +45 "$reference" >"$work/reference.raw"
  expected=$(stat -c %s "$work/reference.raw")
  actual=$(stat -c %s "$work/ours.raw")
  echo "track $track: $((expected / 2352)) frames; recorded $actual bytes of $expected"
  [ "$actual" -eq "$expected" ] || { echo "FAIL: track $track has the wrong length"; exit 1; }
  cmp "$work/reference.raw" "$work/ours.raw"
  header_size=$(od -An -tu4 -j40 -N4 "$work/ours.wav" | tr -d ' ')
  [ "$header_size" -eq "$actual" ] || { echo "FAIL: header says $header_size bytes"; exit 1; }
done
echo "PASS: every track bit-identical to cd-paranoia's rip"
