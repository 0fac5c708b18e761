#!/usr/bin/env bash
# A rip checked against a stand-in for the AccurateRip database on the loopback, serving the
# file that accuraterip_response.py computes for the disc from the image's bytes: every track
# accurate, with the best pressing's confidence; one wrong CRC: that track not accurate; no
# file (404): not in the database; hostile files (cut short, a wrong track count, over the
# size limit): not checked, with the reason, and the rip itself kept; lookups switched off:
# nothing is sent. A drive with a read offset of +48 samples: not accurate without it, accurate
# with it given or found by --find-offset.
#   engine_accuraterip.sh VELORA_ENGINE IMAGE.cue
set -euo pipefail
engine=$1 cue=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
stand_in_pid=""
trap '[ -n "$stand_in_pid" ] && kill "$stand_in_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
export VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }

path=$(python3 "$here/accuraterip_response.py" "$cue" "$work/db")
python3 "$here/musicbrainz_stand_in.py" "$work/db" "$work/requests.log" "$work/port" &
stand_in_pid=$!
for ((i = 0; i < 300; i++)); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the stand-in did not start"
base=http://127.0.0.1:$(cat "$work/port")

# case  expected lines of the log, "|"-separated
rip() {
  rm -rf "$work/rip"
  VELORA_ACCURATERIP_URL=$base/$1/ "$engine" --rip "$work/rip" --format wav "${@:2}" >"$work/out" 2>&1 ||
    fail "$1: status $?: $(cat "$work/out")"
  log=$(ls "$work"/rip/*.log)
}
verdicts() { grep '^  AccurateRip:' "$log" | sed 's/^  AccurateRip: //' | paste -sd'|'; }

rip good
echo "--- the log of the rip checked against the stand-in:"; cat "$log"
[ "$(verdicts)" = "accurate (confidence 12, v2)|accurate (confidence 12, v1)|accurate (confidence 12, v1)|accurate (confidence 12, v1)|accurate (confidence 12, v1)" ] ||
  fail "good: $(verdicts)"
grep -q "^Result: ripped, every frame read; 5 of 5 tracks accurate" "$log" || fail "good: result"
grep -q "GET /good/$path" "$work/requests.log" 2>/dev/null || grep -q "/good/$path" "$work/requests.log" ||
  fail "the request was not for the disc's file: $(cat "$work/requests.log")"

rip wrong3
[ "$(verdicts)" = "accurate (confidence 12, v2)|accurate (confidence 12, v1)|not accurate|accurate (confidence 12, v1)|accurate (confidence 12, v1)" ] ||
  fail "wrong3: $(verdicts)"

rip none
[ "$(verdicts | tr '|' '\n' | sort -u)" = "not in the database" ] || fail "404: $(verdicts)"

for hostile in truncated wrongcount huge; do
  rip "$hostile"
  verdicts | tr '|' '\n' | grep -qv "^not checked: " && fail "$hostile: $(verdicts)"
  [ "$(ls "$work"/rip/*.wav | wc -l)" -eq 5 ] || fail "$hostile: the rip was not kept"
  echo "$hostile: $(verdicts | cut -d'|' -f1)"
done

# A drive that reads 48 samples early: without its offset the rip is not accurate; with it
# (given, or kept by --find-offset as the drive's setting) it is, and the WAV files hold the
# disc's bytes as a drive without an offset reads them.
export VELORA_DISC_FAULTS=0:offset=+48
cp -r "$work/rip" "$work/exact"
rip good
[ "$(verdicts | tr '|' '\n' | sort -u)" = "not accurate" ] || fail "offset +48 read as 0: $(verdicts)"
rip good --read-offset 48
[ "$(verdicts | tr '|' '\n' | grep -c '^accurate')" -eq 5 ] || fail "offset +48 set: $(verdicts)"
for f in "$work"/exact/*.wav; do cmp "$f" "$work/rip/$(basename "$f")" || fail "+48: $f differs"; done
grep -q "^Read offset: 48 samples" "$log" || fail "the log does not name the offset"
VELORA_ACCURATERIP_URL=$base/good/ "$engine" --find-offset >"$work/out" 2>&1 ||
  fail "--find-offset: status $?: $(cat "$work/out")"
grep -q "read offset of VELORA EMULATED CD-ROM: +48 samples" "$work/out" || fail "found: $(cat "$work/out")"
rip good
[ "$(verdicts | tr '|' '\n' | grep -c '^accurate')" -eq 5 ] || fail "the kept offset: $(verdicts)"
grep -q "^Read offset: 48 samples" "$log" || fail "the kept offset was not used"
unset VELORA_DISC_FAULTS
echo "PASS: offset +48 not accurate, accurate when set, found and kept"

# Switched off: nothing is sent.
mkdir -p "$XDG_CONFIG_HOME/velora"
printf '"lookup" = sz:"0"\n' >>"$XDG_CONFIG_HOME/velora/user.reg"
before=$(wc -l <"$work/requests.log")
rip good
[ "$(wc -l <"$work/requests.log")" -eq "$before" ] || fail "switched off, a request was sent"
grep -q "AccurateRip: not checked: lookups are off" "$log" || fail "off: $(verdicts)"
echo "PASS: accurate, not accurate, not in the database, hostile answers and lookups off"
