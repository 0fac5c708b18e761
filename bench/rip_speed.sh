#!/usr/bin/env bash
# The whole disc's audio tracks read by cd-paranoia and by velora-engine, run after run in
# turn (cd-paranoia, then velora), each run timed; prints the median of each and their ratio.
# A measurement, run on demand; not a test.
#   bench/rip_speed.sh [RUNS] [-- VELORA_ENGINE ARGS...]
#   default velora command: $VELORA_BUILD/tools/engine/velora-engine --rip DIR --format wav
#   ("{}" in ARGS stands for a fresh output folder of the run)
#   e.g. bench/rip_speed.sh 5 -- /tmp/old-engine --track 1 --record {}/disc.wav
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELORA_BUILD:-build/release}
runs=${1:-5}
shift || true
[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then
  set -- "$build/tools/engine/velora-engine" --rip {} --format wav
fi
cue=$(realpath "${VELORA_BENCH_CUE:-$build/demo/velora-demo.cue}")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset VELORA_DISC_FAULTS
# Nothing leaves the machine: the title service and the database are asked at a port where
# nothing listens.
export VELORA_MUSICBRAINZ_URL=http://127.0.0.1:9/ VELORA_ACCURATERIP_URL=http://127.0.0.1:9/
last=$(awk '$1 == "TRACK" && $3 == "AUDIO" {n = $2 + 0} END {print n}' "$cue")
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
: >"$work/p" && : >"$work/v"
for run in $(seq "$runs"); do
  rm -rf "$work/out" && mkdir -p "$work/out"
  t0=$(now)
  (cd "$work/out" && cd-paranoia -q -d "$cue" -B -- "1-$last" >/dev/null 2>&1)
  t1=$(now)
  rm -rf "$work/out" && mkdir -p "$work/out"
  args=()
  for a in "$@"; do args+=("${a//\{\}/$work/out}"); done
  "${args[@]}" >/dev/null 2>&1 || true
  t2=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}' >>"$work/p"
  awk -v a="$t1" -v b="$t2" 'BEGIN {print b - a}' >>"$work/v"
done
p=$(median <"$work/p") v=$(median <"$work/v")
awk -v p="$p" -v v="$v" -v n="$runs" -v last="$last" 'BEGIN {
  printf "tracks 1-%d, %d runs each, alternating; medians: cd-paranoia %.3f s, velora-engine %.3f s\n", last, n, p, v
  printf "velora-engine takes %.2f times cd-paranoia'"'"'s time\n", v / p }'
