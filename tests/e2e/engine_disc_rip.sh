#!/usr/bin/env bash
# velora-engine --rip of a disc image: each FLAC file decodes (flac -d) to the track's bytes as
# cd-paranoia reads them, carries its tags and the cached front cover (metaflac --list), and
# the folder holds a cue sheet and a log of the rip; a WAV rip holds the same bytes; titles
# that name other folders or devices give files inside the folder; a rip cancelled by SIGINT
# leaves no file under a track's name that is not whole, and no temporary file; secure mode
# reads frames right that a first read gets wrong.
#   engine_disc_rip.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
set -m  # a background job of a script would otherwise start with SIGINT ignored
engine=$1 cue=$(realpath "$2")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
export VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }

last=$(awk '$1 == "TRACK" && $3 == "AUDIO" {n = $2 + 0} END {print n}' "$cue")
(mkdir "$work/paranoia" && cd "$work/paranoia" && cd-paranoia -q -d "$cue" -B -- "1-$last" >/dev/null 2>&1)

# The disc's ID, from a first rip's log, keys the cached titles and cover of the second.
"$engine" --rip "$work/first" --format wav >"$work/out" || fail "WAV rip: status $?"
log=$(ls "$work"/first/*.log)
id=$(sed -n 's/^MusicBrainz disc ID: //p' "$log")
for t in $(seq "$last"); do
  n=$(printf %02d "$t")
  wav=$(ls "$work/first/$n - "*.wav)
  cmp <(tail -c +45 "$wav") <(tail -c +45 "$work/paranoia/track$n.cdda.wav") ||
    fail "WAV of track $t differs from the disc"
done
grep -q "^Result: ripped, every frame read" "$log" || fail "WAV rip log: $(cat "$log")"

release=0123abcd-0000-4000-8000-00000000abcd
mkdir -p "$XDG_CACHE_HOME/velora"
convert -size 8x6 xc:red "$XDG_CACHE_HOME/velora/$id.png"
titles=""
for t in $(seq "$last"); do titles+="${titles:+,}{\"title\": \"\", \"artist\": \"Band $t\"}"; done
echo "{\"release\": \"$release\", \"album\": \"\", \"albumArtist\": \"The Band\",
  \"frontCover\": true, \"tracks\": [$titles]}" >"$XDG_CACHE_HOME/velora/$id.json"

"$engine" --rip "$work/flac" >"$work/out" || fail "FLAC rip: status $?"
for t in $(seq "$last"); do
  n=$(printf %02d "$t")
  file=$(ls "$work/flac/$n - "*.flac)
  flac -s -d -c --force-raw-format --endian=little --sign=signed "$file" >"$work/decoded.raw"
  cmp "$work/decoded.raw" <(tail -c +45 "$work/paranoia/track$n.cdda.wav") ||
    fail "FLAC of track $t does not decode to the disc's bytes"
  metaflac --list "$file" >"$work/list"
  for tag in "TITLE=" "ARTIST=Band $t" "ALBUM=Velora Demo Disc" "TRACKNUMBER=$t" \
      "TRACKTOTAL=$last" "MUSICBRAINZ_DISCID=$id" "MUSICBRAINZ_ALBUMID=$release"; do
    grep -q "comment\[[0-9]*\]: $tag" "$work/list" || fail "track $t lacks $tag"
  done
  grep -q "type: 3 (Cover (front))" "$work/list" || fail "track $t has no front cover"
  grep -q "MIME type: image/png" "$work/list" || fail "track $t's cover is not the PNG"
done
cue_out=$(ls "$work"/flac/*.cue)
[ "$(grep -c '^FILE ".*\.flac" WAVE$' "$cue_out")" -eq "$last" ] || fail "cue sheet: $(cat "$cue_out")"
# The cue sheet of the FLAC files loads in the image drive with the disc's audio tracks.
drives=$(dirname "$engine")/../drives/velora-drives
toc() { VELORA_DISC_IMAGES=$1 "$drives" | grep -E '^ +[0-9]+ +audio|disc ID'; }
[ "$(toc "$cue_out")" = "$(toc "$cue")" ] || fail "the rip's cue sheet: $(toc "$cue_out")"
echo "PASS: FLAC and WAV rips hold the disc's bytes, tags and cover; the cue sheet of $last files plays as the disc"

# A drive that reads frames 2000-2040 wrong the first time and cannot read frame 3000: read
# once, the file differs from the disc; in secure mode it holds the disc's bytes but frame
# 3000, which is silence, and the log names the blocks read again and the frame unreadable.
export VELORA_DISC_FAULTS=0:flaky=2000-2040
"$engine" --rip "$work/once" --format wav >"$work/out" || fail "flaky rip: status $?"
cmp -s "$work/once/$(basename "$(ls "$work"/first/01*.wav)")" "$(ls "$work"/first/01*.wav)" &&
  fail "the flaky frames read right the first time: the fault is not there"
export VELORA_DISC_FAULTS=0:flaky=2000-2040,0:unreadable=3000
status=0; "$engine" --rip "$work/secure" --format wav --secure >"$work/out" || status=$?
[ "$status" -eq 5 ] || fail "secure rip with an unreadable frame: status $status"
unset VELORA_DISC_FAULTS
log=$(ls "$work"/secure/*.log)
grep -q "^  Blocks read again until two reads agreed (16 frames from each): 3: 2000 2016 2032$" "$log" ||
  fail "secure log: $(cat "$log")"
grep -q "^  Unreadable frames, silence in the file: 1: 3000-3000$" "$log" || fail "unreadable: $(cat "$log")"
first=$(ls "$work"/first/01*.wav)
ours=$work/secure/$(basename "$first")
start=$(awk '$1 == "INDEX" && $2 == "01" {split($3, t, ":"); print (t[1] * 60 + t[2]) * 75 + t[3]; exit}' "$cue")
at=$(( 44 + (3000 - start) * 2352 ))
cmp -n "$at" "$ours" "$first" || fail "secure rip differs before the unreadable frame"
cmp -i "$((at + 2352))" "$ours" "$first" || fail "secure rip differs after the unreadable frame"
[ -z "$(tail -c +"$((at + 1))" "$ours" | head -c 2352 | tr -d '\0')" ] || fail "frame 3000 is not silence"
echo "PASS: secure mode reads the flaky frames right and names them"

# Titles that would leave the folder, name a device or mean nothing on a file system.
hostile=$work/hostile.cue
awk -v bin="$(dirname "$cue")/$(awk '$1 == "FILE" {gsub(/"/, "", $2); print $2; exit}' "$cue")" '
  BEGIN { split("../../escape|CON.txt|a/b\\c:d*?<>|..| . |nul", names, "|") }
  $1 == "FILE" { print "FILE \"" bin "\" BINARY"; next }
  $1 == "TITLE" && track { print "    TITLE \"" names[track] "\""; next }
  $1 == "TRACK" { track++ }
  { print }' "$cue" >"$hostile"
VELORA_DISC_IMAGES=$hostile "$engine" --rip "$work/hostile/in" --format wav >"$work/out" ||
  fail "hostile rip: status $?"
find "$work/hostile" -mindepth 1 -not -path "$work/hostile/in*" | grep . && fail "a file escaped"
ls "$work/hostile/in" >"$work/names"
cat "$work/names"
[ "$(grep -c '\.wav$' "$work/names")" -eq "$last" ] || fail "not one file per track"
grep -qi '^[0-9]* - \(con\|nul\)\.' "$work/names" && fail "a reserved name"
echo "PASS: hostile titles stay inside the folder"

# Cancelled in the middle: every 30 ms slower, the rip takes seconds; SIGINT once track 2 began.
VELORA_DISC_FAULTS=0:slow=30 "$engine" --rip "$work/cut" --format wav >"$work/out" 2>&1 &
pid=$!
for ((i = 0; i < 600; i++)); do grep -q "ripping track 02" "$work/out" && break; sleep 0.1; done
kill -INT "$pid"
status=0; wait "$pid" || status=$?
[ "$status" -eq 130 ] || fail "cancelled rip: status $status: $(cat "$work/out")"
ls -A "$work/cut"
[ -z "$(ls -A "$work/cut" | grep '\.part$')" ] || fail "a temporary file was left"
[ "$(ls "$work/cut" | grep -c '\.wav$')" -eq 1 ] || fail "only track 1 was whole"
grep -q "^Result: cancelled" "$work"/cut/*.log || fail "the log does not say cancelled"
echo "PASS: a cancelled rip keeps its whole tracks only"
