#!/usr/bin/env bash
# How fast velora-engine records a whole disc (Normal mode from track 1 to the end, effects
# off), as a multiple of the disc's playing time: a recording streams at the drive's pace.
# The best of three runs.
#   bench/record_speed.sh [VELORA_ENGINE [IMAGE.cue]]
#   defaults: $VELORA_BUILD/tools/engine/velora-engine, $VELORA_BUILD/demo/velora-demo.cue
set -euo pipefail
build=${VELORA_BUILD:-build/release}
engine=${1:-$build/tools/engine/velora-engine}
cue=$(realpath "${2:-$build/demo/velora-demo.cue}")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset VELORA_DISC_FAULTS
# The audio tracks' frames: up to the first INDEX 01 of a track that is not audio.
frames=$(awk '$1 == "TRACK" {data = $3 != "AUDIO"}
  $1 == "INDEX" && $2 == "01" && data {split($3, t, ":"); print (t[1] * 60 + t[2]) * 75 + t[3]; exit}' "$cue")
best=""
for _ in 1 2 3; do
  start=$(date +%s.%N)
  "$engine" --track 1 --record "$work/disc.wav" >/dev/null
  end=$(date +%s.%N)
  best=$(awk -v a="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" -v b="${best:-1e9}" \
    'BEGIN { print (a < b ? a : b) }')
done
bytes=$(( $(stat -c %s "$work/disc.wav") - 44 ))
awk -v frames="$frames" -v bytes="$bytes" -v t="$best" 'BEGIN {
  audio = frames / 75
  printf "recorded %d of the disc'"'"'s %d audio frames in %.2f s: %.1f times its %.1f s of playing time\n",
    bytes / 2352, frames, t, audio / t, audio }'
