#!/bin/sh
# velora-drives with a FIFO named as its disc image, as a user may do by mistake: it must not
# wait for a writer, but say why the image cannot be read and list the drive without a disc.
# Usage: drive_tool_fifo_cue.sh <velora-drives>
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM
mkfifo "$dir/f.cue"
VELORA_DISC_IMAGES="$dir/f.cue" "$tool" >"$dir/out" 2>&1
status=$?
cat "$dir/out"
fail() {
  echo "FAILED: $1"
  exit 1
}
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qxF "velora: $dir/f.cue: cannot read the cue sheet: not a regular file" "$dir/out" ||
  fail "no message naming the FIFO"
grep -q '^    no disc' "$dir/out" || fail "the drive is not listed as empty"
