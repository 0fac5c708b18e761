#!/usr/bin/env bash
# velora-drives on the demo disc's audio under a sheet whose titles are UTF-8 in Japanese,
# Icelandic and with typographic quotes, one of them saved with a BOM: every title is printed
# intact (the image drive carries them in an MS-JIS and an ISO 8859-1 block), and so are the
# read speeds the drive offers.
#   drive_tool_world_titles.sh VELORA_DRIVES DEMO.cue
set -euo pipefail
drives=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
{
  printf '\xEF\xBB\xBFTITLE "Ágætis byrjun"\nPERFORMER "Sigur Rós"\n'
  printf 'FILE "%s" BINARY\n' "$bin"
  printf '  TRACK 01 AUDIO\n    TITLE "ヴォーカル・オーヴァー"\n    PERFORMER "椎名林檎"\n'
  printf '    INDEX 01 00:00:00\n'
  printf '  TRACK 02 AUDIO\n    TITLE "Don’t “Stop”"\n    INDEX 01 00:34:00\n'
} >"$work/world.cue"
VELORA_DISC_IMAGES=$work/world.cue XDG_CONFIG_HOME=$work/config \
  VELORA_MUSICBRAINZ_URL=http://127.0.0.1:9/ VELORA_COVERART_URL=http://127.0.0.1:9/ \
  "$drives" >"$work/out.txt"
cat "$work/out.txt"
fail() { echo "FAIL: $1"; exit 1; }
grep -qx '    title: Ágætis byrjun' "$work/out.txt" || fail "the disc's title"
grep -qx '    performer: Sigur Rós' "$work/out.txt" || fail "the disc's performer"
grep -q ' 1  audio .*  ヴォーカル・オーヴァー / 椎名林檎$' "$work/out.txt" || fail "track 1"
grep -q ' 2  audio .*  Don’t “Stop”$' "$work/out.txt" || fail "track 2"
grep -qx '    read speeds: 4x 8x 16x 24x 32x 40x 48x (now 48x)' "$work/out.txt" || fail "speeds"
echo "PASS: every title intact, and the drive's speeds"
