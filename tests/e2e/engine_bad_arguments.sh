#!/usr/bin/env bash
# Every bad argument of velora-engine ends with a message and exit status 2, before any
# sound is made.
#   engine_bad_arguments.sh VELORA_ENGINE IMAGE.cue
set -uo pipefail
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=0
check() {
  local expected=$1; shift
  "$engine" "$@" >"$work/out" 2>&1
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: velora-engine $* ended with $status, not $expected:"; cat "$work/out"; failed=1
  elif [ "$expected" -eq 2 ] && ! grep -q "^velora-engine: " "$work/out"; then
    echo "FAIL: velora-engine $* said nothing about it"; failed=1
  fi
}
check 2 --track 0
check 2 --track x
check 2 --mode shuffle
check 2 --mode program
check 2 --program 1,,2
check 2 --program 1,
check 2 --eq 5,5,5
check 2 --eq 5,5,5,5,5,5,5,5,5,11
check 2 --key 6
check 2 --echo -1
check 2 --seconds 0
check 2 --seconds
check 2 --drive 3
check 2 --unknown
check 1 --track 99 --record "$work/x.wav"
check 3 --record "$work/missing-folder/x.wav"
grep -q "Can't write the wave file" "$work/out" || { echo "FAIL: no message for the file"; failed=1; }
check 0 --help
exit $failed
