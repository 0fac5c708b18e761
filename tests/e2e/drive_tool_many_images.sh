#!/usr/bin/env bash
# velora-drives with more disc images than the drive list holds, around the 255 targets one
# host adapter can count: the list shows its 27 drives, and the note counts every image.
#   drive_tool_many_images.sh VELORA-DRIVES IMAGE.cue
set -euo pipefail
tool=$1 cue=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for count in 255 256 257 300; do
  images=$(printf "$cue:%.0s" $(seq "$count"))
  status=0
  VELORA_DISC_IMAGES=$images "$tool" >"$dir/out" 2>"$dir/err" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: $count images: status $status"; cat "$dir/err"; exit 1; }
  head -n1 "$dir/out" | grep -qx '27 drives found' ||
    { echo "FAIL: $count images: $(head -n1 "$dir/out")"; exit 1; }
  listed=$(grep -c '^\[' "$dir/out" || true)
  [ "$listed" -eq 27 ] || { echo "FAIL: $count images: $listed drives listed"; exit 1; }
  note="velora: $count CD-ROM drives found (each disc image counts as one); only the first 27 are listed, $((count - 27)) left out"
  grep -qxF "$note" "$dir/err" || { echo "FAIL: $count images: no note '$note'"; cat "$dir/err"; exit 1; }
done
echo "PASS: 255, 256, 257 and 300 images list 27 drives and count the rest"
