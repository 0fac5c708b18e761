#!/usr/bin/env bash
# Disc titles from a stand-in for the MusicBrainz web service and the Cover Art Archive on
# 127.0.0.1, serving a recorded reply and a front cover for the demo disc's ID. The demo disc
# plays from a sheet without its CD-Text, so every title comes from the service: they reach
# the media controls (playerctl metadata, with the album, its artist and the cover in the
# cache), the track menu (photographed), velora-drives and velora-engine; the cache is
# written, and a second start with the stand-in stopped shows the same; switched off in the
# settings, the stand-in sees no request and the menu shows numbers alone.
#   titles.sh VELORA IMAGE.cue VELORA-DRIVES VELORA-ENGINE
# With TITLES_SHOT_DIR set, the track menu's picture and playerctl's report are left there.
if ! command -v python3 >/dev/null; then
  echo "SKIP: no python3"
  exit 77
fi
source "$(dirname "$0")/private_bus.sh" "$@"
drives=$3 engine=$4
source "$(dirname "$0")/xsession.sh" "$1" "$2"
here=$(cd "$(dirname "$0")/.." && pwd)
disc_id=mU8FSAl1yM4bQ6em.Bb2ddZqxx8-
release=5b3a1c4e-9a55-4b8e-9d3e-6c1f7b0d2a10
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus

# The demo disc without its CD-Text: its sheet without TITLE and PERFORMER lines, its audio
# the same file.
ln -s "$(realpath "$bin")" "$XS_WORK/$(basename "$bin")"
grep -v -E '^ *(TITLE|PERFORMER) ' "$cue" >"$XS_WORK/plain.cue"
export VELORA_DISC_IMAGES=$XS_WORK/plain.cue

# stand_in LOG: the stand-in started; its address in VELORA_MUSICBRAINZ_URL and
# VELORA_COVERART_URL, its pid in stand_in_pid.
stand_in() {
  rm -f "$XS_WORK/port"
  python3 "$here/musicbrainz_stand_in.py" "$here/musicbrainz" "$1" "$XS_WORK/port" &
  stand_in_pid=$!
  xs_pids+=("$stand_in_pid")
  xs_wait_for 30 grep -qs . "$XS_WORK/port" || fail "the stand-in did not start"
  export VELORA_MUSICBRAINZ_URL=http://127.0.0.1:$(cat "$XS_WORK/port")/
  export VELORA_COVERART_URL=$VELORA_MUSICBRAINZ_URL
}
stop_stand_in() {
  kill "$stand_in_pid"
  wait "$stand_in_pid" 2>/dev/null || true
  # A closed port of the loopback: a request, if any were sent, would fail at once.
  export VELORA_MUSICBRAINZ_URL=http://127.0.0.1:9/ VELORA_COVERART_URL=http://127.0.0.1:9/
}

# track_menu OUT: the track menu as it pops up, photographed, then closed.
track_menu() {
  local menu
  xs_popup "$wid" track || return 1
  menu=$(xs_player_windows | comm -13 "$XS_WORK/windows-before" - | xs_first) || return 1
  import -window "$menu" "png:$1"
  xs_keys Escape
  xs_wait_for 30 gone "$menu"
}
gone() { ! xs_mapped "$1"; }
# quit: the player ended through its menu's "Exit".
quit() {
  xs_menu_exit "$wid" || fail "no Exit"
  xs_wait_for 60 eval '! kill -0 "$XS_PLAYER_PID" 2>/dev/null' || fail "the player did not end"
}
requests() { grep -c . "$1" || true; }

cache=$XDG_CACHE_HOME/velora
album="Star Shaped Sessions"

# First start: the service is asked and answers.
stand_in "$XS_WORK/requests-1.log"
start_stopped
xs_wait_for 60 is metadata album "$album" || fail "album '$(ctl metadata album)', not '$album'"
xs_wait_for 60 is metadata mpris:artUrl "file://$cache/$disc_id.png" ||
  fail "artUrl '$(ctl metadata mpris:artUrl)'"
ctl metadata >"$XS_WORK/metadata-1.txt"
is metadata title "Overture for Strings" || fail "title '$(ctl metadata title)'"
is metadata xesam:albumArtist "The Velora Ensemble" || fail "albumArtist '$(ctl metadata xesam:albumArtist)'"
is metadata artist "The Velora Ensemble" || fail "artist '$(ctl metadata artist)'"
[ -s "$cache/$disc_id.json" ] || fail "no titles in the cache"
[ "$(identify -format '%m %wx%h' "$cache/$disc_id.png")" = "PNG 250x250" ] || fail "no cover in the cache"
ua_re='^Velora/[0-9.]+ \( https?://[^ ]+ \)$'
[ "$(requests "$XS_WORK/requests-1.log")" = 2 ] || fail "requests: $(cat "$XS_WORK/requests-1.log")"
IFS=$'\t' read -r target agent < <(sed -n 1p "$XS_WORK/requests-1.log")
[ "$target" = "/ws/2/discid/$disc_id?inc=recordings+artist-credits&fmt=json" ] || fail "asked $target"
[[ $agent =~ $ua_re ]] || fail "User-Agent '$agent'"
IFS=$'\t' read -r target agent < <(sed -n 2p "$XS_WORK/requests-1.log")
[ "$target" = "/release/$release/front-250" ] || fail "asked $target"
# Titles in the track menu; track 2's title has an '&'.
track_menu "$XS_WORK/menu-titles.png" || fail "no track menu"
[ "$(identify -format '%w' "$XS_WORK/menu-titles.png")" -gt 120 ] || fail "the menu is as narrow as numbers alone"
quit

# The tools, with a cache of their own, ask the stand-in too.
XDG_CACHE_HOME=$XS_WORK/tool-cache "$drives" >"$XS_WORK/drives.txt" || fail "velora-drives failed"
grep -q "^    title: $album\$" "$XS_WORK/drives.txt" || fail "velora-drives: $(cat "$XS_WORK/drives.txt")"
grep -q ' audio .*  Rests & Rhythms$' "$XS_WORK/drives.txt" || fail "velora-drives: no track 2 title"
grep -q "^    disc ID: $disc_id\$" "$XS_WORK/drives.txt" || fail "velora-drives: no disc ID"
XDG_CACHE_HOME=$XS_WORK/tool-cache "$engine" --track 2 --seconds 2 >"$XS_WORK/engine.txt" ||
  fail "velora-engine failed: $(cat "$XS_WORK/engine.txt")"
grep -q "^disc title: $album\$" "$XS_WORK/engine.txt" || fail "velora-engine: $(cat "$XS_WORK/engine.txt")"
grep -A1 '^track 02$' "$XS_WORK/engine.txt" | grep -q '^  title: Rests & Rhythms$' ||
  fail "velora-engine: $(cat "$XS_WORK/engine.txt")"

# Second start, the stand-in gone: the same titles from the cache, at once.
stop_stand_in
start_stopped
xs_wait_for 30 is metadata album "$album" || fail "offline: album '$(ctl metadata album)'"
ctl metadata >"$XS_WORK/metadata-2.txt"
diff "$XS_WORK/metadata-1.txt" "$XS_WORK/metadata-2.txt" || fail "offline, the metadata differ"
track_menu "$XS_WORK/menu-offline.png" || fail "no track menu offline"
xs_same_image "$XS_WORK/menu-titles.png" "$XS_WORK/menu-offline.png" ||
  fail "offline, the track menu looks otherwise"
quit

# Switched off, with an empty cache: nothing is asked, and the menu shows numbers alone.
stand_in "$XS_WORK/requests-off.log"
export XDG_CACHE_HOME=$XS_WORK/cache-off
xs_settings_tips_off
printf '"lookup" = sz:"0"\n' >>"$XDG_CONFIG_HOME/velora/user.reg"
xs_start_player "$velora"
wid=$(xs_main_window) || fail "no VELORA window"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
xs_wait_for 60 is status Stopped || fail "no velora on the bus"
# The disc is loaded, where a lookup would have been asked for; the player then ends, so that
# whatever it sent has reached the stand-in when the log is read.
[ -z "$(ctl metadata album)" ] || fail "switched off, album '$(ctl metadata album)'"
track_menu "$XS_WORK/menu-off.png" || fail "no track menu switched off"
! xs_same_image "$XS_WORK/menu-titles.png" "$XS_WORK/menu-off.png" ||
  fail "switched off, the menu still shows titles"
quit
[ "$(requests "$XS_WORK/requests-off.log")" = 0 ] || fail "switched off, asked: $(cat "$XS_WORK/requests-off.log")"
[ ! -e "$XDG_CACHE_HOME/velora" ] || fail "switched off, the cache was written"

if [ -n "${TITLES_SHOT_DIR:-}" ]; then
  cp "$XS_WORK/menu-titles.png" "$XS_WORK/menu-off.png" "$XS_WORK/metadata-1.txt" \
    "$XS_WORK/requests-1.log" "$XS_WORK/drives.txt" "$XS_WORK/engine.txt" "$TITLES_SHOT_DIR"/
fi
echo "PASS: titles from the stand-in in playerctl, the track menu and the tools; cached and offline; none asked switched off"
