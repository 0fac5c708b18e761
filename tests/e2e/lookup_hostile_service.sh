#!/usr/bin/env bash
# velora-engine and velora-drives against a hostile stand-in for the MusicBrainz web service
# and the Cover Art Archive on 127.0.0.1 (musicbrainz_stand_in.py), on the demo disc without its
# CD-Text, so that every title comes from the service.
#   lookup_hostile_service.sh covers VELORA-ENGINE IMAGE.cue
#     An SVG cover naming /dev/ptmx, a gzip-compressed SVG bomb and a progressive JPEG of endless
#     scans: each run ends on time, the titles are cached and no cover is.
#   lookup_hostile_service.sh titles VELORA-DRIVES IMAGE.cue
#     Titles compressed past the limit, or behind a redirect to plain HTTP off the loopback, are
#     not taken; a cache that cannot be written still shows the titles, with one line saying
#     so; four velora-drives at once on an empty cache all show the titles and keep them.
set -uo pipefail
if ! command -v python3 >/dev/null; then
  echo "SKIP: no python3"
  exit 77
fi
mode=$1 tool=$2 cue=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
disc_id=mU8FSAl1yM4bQ6em.Bb2ddZqxx8-
album="Star Shaped Sessions"

# The demo disc without its CD-Text: its sheet without TITLE and PERFORMER lines.
ln -s "$(realpath "${cue%.cue}.bin")" "$work/$(basename "${cue%.cue}.bin")"
grep -v -E '^ *(TITLE|PERFORMER) ' "$cue" >"$work/plain.cue"
export VELORA_DISC_IMAGES=$work/plain.cue XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/run VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# stand_in NAME HOSTILE...: a stand-in of its own, logging to $work/NAME.log; its address in
# VELORA_MUSICBRAINZ_URL and VELORA_COVERART_URL.
stand_in() {
  local name=$1
  shift
  python3 "$here/musicbrainz_stand_in.py" "$here/musicbrainz" "$work/$name.log" \
    "$work/$name.port" "$@" &
  pids+=($!)
  for _ in $(seq 300); do
    [ -s "$work/$name.port" ] && break
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/$name.port" ] || { fail "$name: the stand-in did not start"; return 1; }
  export VELORA_MUSICBRAINZ_URL=http://127.0.0.1:$(cat "$work/$name.port")/
  export VELORA_COVERART_URL=$VELORA_MUSICBRAINZ_URL
}

cache_note="cannot write the title cache"

case $mode in
covers)
  convert -size 1000x1000 xc:gray50 -interlace JPEG "$work/grey.jpg" || fail "no JPEG made"
  for cover in svg-ptmx svgz "scans:$work/grey.jpg"; do
    name=${cover%%:*}
    stand_in "$name" "cover=$cover" || continue
    export XDG_CACHE_HOME=$work/cache-$name
    # The cover is asked for a second after the titles; the run lasts three.
    timeout -k 5 20 "$tool" --track 2 --seconds 3 >"$work/$name.out" 2>&1
    status=$?
    [ "$status" = 0 ] || fail "$name: velora-engine ended with $status: $(cat "$work/$name.out")"
    grep -q "^disc title: $album\$" "$work/$name.out" || fail "$name: no titles: $(cat "$work/$name.out")"
    grep -q '/front-250' "$work/$name.log" || fail "$name: the cover was not asked for"
    [ -s "$XDG_CACHE_HOME/velora/$disc_id.json" ] || fail "$name: the titles were not cached"
    [ ! -e "$XDG_CACHE_HOME/velora/$disc_id.png" ] || fail "$name: the cover was kept"
  done
  ;;
titles)
  # Not taken: the titles compressed to 42 MiB, and a redirect off the loopback.
  for titles in gzip redirect; do
    stand_in "$titles" "titles=$titles" || continue
    export XDG_CACHE_HOME=$work/cache-$titles
    timeout -k 5 20 "$tool" >"$work/$titles.out" 2>"$work/$titles.err" || fail "$titles: velora-drives failed"
    grep -q "^    disc ID: $disc_id\$" "$work/$titles.out" || fail "$titles: $(cat "$work/$titles.out")"
    ! grep -q "title: $album" "$work/$titles.out" || fail "$titles: the titles were taken"
    [ ! -e "$XDG_CACHE_HOME/velora/$disc_id.json" ] || fail "$titles: the titles were cached"
  done
  grep -q '^/ws/2/discid/' "$work/redirect.log" || fail "redirect: not asked"
  ! grep -q '^/moved/' "$work/redirect.log" || fail "redirect: followed to http://0.0.0.0"

  # A file where the cache's folder should be: the titles show, one line says why they are
  # not kept.
  stand_in plain || exit 1
  echo "a file" >"$work/cache-file"
  XDG_CACHE_HOME=$work/cache-file/cache timeout -k 5 20 "$tool" >"$work/unkept.out" 2>"$work/unkept.err" ||
    fail "unkept: velora-drives failed"
  grep -q "^    title: $album\$" "$work/unkept.out" || fail "unkept: no titles: $(cat "$work/unkept.out")"
  [ "$(grep -c "$cache_note" "$work/unkept.err")" = 1 ] || fail "unkept: $(cat "$work/unkept.err")"

  # Four velora-drives at once on an empty cache, their answers held until all four ask:
  # every one shows the titles and keeps them without a failure.
  stand_in together titles=together:4 || exit 1
  for round in 1 2 3 4 5; do
    export XDG_CACHE_HOME=$work/cache-together-$round
    runs=()
    for run in 1 2 3 4; do
      timeout -k 5 20 "$tool" >"$work/together-$round-$run.out" 2>"$work/together-$round-$run.err" &
      runs+=($!)
    done
    for run in 1 2 3 4; do
      wait "${runs[$((run - 1))]}" || fail "round $round, run $run: velora-drives failed"
      grep -q "^    title: $album\$" "$work/together-$round-$run.out" ||
        fail "round $round, run $run: the titles were lost"
      ! grep -q "$cache_note" "$work/together-$round-$run.err" ||
        fail "round $round, run $run: $(cat "$work/together-$round-$run.err")"
    done
    [ -s "$XDG_CACHE_HOME/velora/$disc_id.json" ] || fail "round $round: the titles were not cached"
    [ "$(ls -A "$XDG_CACHE_HOME/velora")" = "$disc_id.json" ] ||
      fail "round $round: the cache holds $(ls -A "$XDG_CACHE_HOME/velora")"
  done
  ;;
*)
  echo "usage: lookup_hostile_service.sh covers|titles TOOL IMAGE.cue"
  exit 2
  ;;
esac

[ "$failed" = 0 ] && echo "PASS: $mode against the hostile stand-in"
exit "$failed"
