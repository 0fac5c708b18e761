#!/usr/bin/env bash
# velora-engine --rip of a disc whose sheet has CATALOG and ISRC lines, with cached titles that
# carry the release's date and the disc's medium: each FLAC file's tags (metaflac
# --export-tags-to=-) hold DATE, DISCNUMBER, BARCODE and the track's ISRC, and the rip's cue
# sheet and log the codes. Secure mode with C2 error pointers: flaky frames are read again and
# their blocks named as having had C2 errors; frames whose C2 errors stay are named as never
# agreeing; a drive without C2 error pointers rips the flaky frames right all the same.
#   engine_rip_codes.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
engine=$1 cue=$(realpath "$2")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }

catalog=0724384260927
isrc() { printf 'GBAYE06%05d' "$1"; }
coded=$work/coded.cue
awk -v bin="$(dirname "$cue")/$(awk '$1 == "FILE" {gsub(/"/, "", $2); print $2; exit}' "$cue")" \
    -v catalog="$catalog" '
  NR == 1 { print "CATALOG " catalog }
  $1 == "FILE" { print "FILE \"" bin "\" BINARY"; next }
  { print }
  $1 == "TRACK" && $2 + 0 <= 3 { printf "    ISRC GBAYE06%05d\n", $2 + 0 }' "$cue" >"$coded"
export VELORA_DISC_IMAGES=$coded
last=$(awk '$1 == "TRACK" && $3 == "AUDIO" {n = $2 + 0} END {print n}' "$cue")

"$engine" --rip "$work/first" --format wav >"$work/out" || fail "WAV rip: status $?"
log=$(ls "$work"/first/*.log)
id=$(sed -n 's/^MusicBrainz disc ID: //p' "$log")
mkdir -p "$XDG_CACHE_HOME/velora"
titles=""
for t in $(seq "$last"); do titles+="${titles:+,}{\"title\": \"T$t\", \"artist\": \"Band\"}"; done
echo "{\"release\": \"0123abcd-0000-4000-8000-00000000abcd\", \"album\": \"\",
  \"albumArtist\": \"Band\", \"date\": \"2006-01-30\", \"disc\": 2, \"frontCover\": false,
  \"tracks\": [$titles]}" >"$XDG_CACHE_HOME/velora/$id.json"

"$engine" --rip "$work/flac" >"$work/out" || fail "FLAC rip: status $?"
for t in $(seq "$last"); do
  file=$(ls "$work/flac/$(printf %02d "$t") - "*.flac)
  metaflac --export-tags-to=- "$file" >"$work/tags"
  for tag in "DATE=2006-01-30" "DISCNUMBER=2" "BARCODE=$catalog"; do
    grep -qx "$tag" "$work/tags" || fail "track $t lacks $tag: $(cat "$work/tags")"
  done
  if [ "$t" -le 3 ]; then
    grep -qx "ISRC=$(isrc "$t")" "$work/tags" || fail "track $t lacks its ISRC: $(cat "$work/tags")"
  else
    grep -q "^ISRC=" "$work/tags" && fail "track $t has an ISRC the disc does not give"
  fi
done
cue_out=$(ls "$work"/flac/*.cue)
grep -qx "CATALOG $catalog" "$cue_out" || fail "cue sheet without CATALOG: $(cat "$cue_out")"
[ "$(grep -c '^    ISRC GBAYE06' "$cue_out")" -eq 3 ] || fail "cue sheet ISRCs: $(cat "$cue_out")"
log=$(ls "$work"/flac/*.log)
grep -qx "Media catalogue number: $catalog" "$log" || fail "log: $(cat "$log")"
grep -qx "  ISRC: $(isrc 2)" "$log" || fail "log without track 2's ISRC: $(cat "$log")"
echo "PASS: the FLAC files carry DATE, DISCNUMBER, BARCODE and ISRC; cue sheet and log the codes"

# Secure rips; the first WAV rip is the disc as it reads without faults.
secure() {  # FOLDER FAULTS
  VELORA_DISC_FAULTS=$2 "$engine" --rip "$work/$1" --format wav --secure >"$work/out" ||
    fail "secure rip with $2: status $?"
  cmp -s "$(ls "$work/$1"/01*.wav)" "$(ls "$work"/first/01*.wav)"
}
has() { grep -qx "$2" "$(ls "$work/$1"/*.log)" || fail "$1 log lacks '$2': $(cat "$work/$1"/*.log)"; }

secure c2 0:flaky=2000-2040 || fail "secure rip with C2 pointers: track 1 differs from the disc"
has c2 "Secure mode: on, with C2 error pointers"
has c2 "  Blocks with C2 errors in a read (16 frames from each): 3: 2000 2016 2032"
has c2 "  Blocks read again until two reads agreed (16 frames from each): 3: 2000 2016 2032"
echo "PASS: flaky frames read with C2 errors are read again, right, and named"

secure stays 0:c2=1000 && fail "a frame whose C2 errors stay came out right"
has stays "  Blocks whose reads never agreed (16 frames from each): 1: 992"
has stays "  Blocks with C2 errors in a read (16 frames from each): 1: 992"
echo "PASS: a block whose C2 errors stay is named as never agreeing"

secure plain 0:no-c2,0:flaky=2000-2040 || fail "secure rip without C2 pointers: track 1 differs"
has plain "Secure mode: on, without C2 error pointers (the drive offers none)"
has plain "  Blocks read again until two reads agreed (16 frames from each): 3: 2000 2016 2032"
grep -q "C2 errors in a read" "$work"/plain/*.log && fail "C2 errors named without C2 pointers"
echo "PASS: a drive without C2 error pointers rips in secure mode as before"
