#!/usr/bin/env bash
# A scratch the engine goes on without is logged on standard error only when asked for: once,
# with its error and sense, under VELORA_LOG=info; with the sense bytes under it for --verbose
# (as for VELORA_LOG=debug); not at all by default.
#   engine_verbose.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Three blocks of track 1, each read three times and then frame by frame.
export VELORA_DISC_FAULTS=0:unreadable=1000-1040
failure="velora: block read failed on drive 0:0:0: Err_SenseMediumError (sense 03/11/00)"

# run NAME LOG [OPTION]: records track 1 with VELORA_LOG=LOG (unset when empty) and OPTION;
# its standard error goes to NAME.err.
run() {
  local name=$1 log=$2 status=0
  shift 2
  (if [ -n "$log" ]; then export VELORA_LOG=$log; else unset VELORA_LOG; fi
   exec "$engine" --program 1 --record "$work/$name.wav" "$@") >/dev/null 2>"$work/$name.err" ||
    status=$?
  [ "$status" -eq 5 ] || { echo "FAIL: $name: the run ended with $status"; cat "$work/$name.err"; exit 1; }
}
count() { grep -cF -- "$2" "$work/$1.err" || true; }

failed=0
run quiet ""
run info info
run verbose "" --verbose
for check in "quiet 0 0" "info 1 0" "verbose 1 1"; do
  read -r name failures details <<<"$check"
  if [ "$(count "$name" "$failure")" -ne "$failures" ] ||
     [ "$(count "$name" "velora: block read: sense bytes 70 00 03")" -ne "$details" ]; then
    echo "FAIL: $name: expected $failures failure line(s) and $details sense line(s), got:"
    cat "$work/$name.err"
    failed=1
  else
    echo "$name: $failures failure line(s), $details sense line(s)"
  fi
done
exit $failed
