#!/usr/bin/env bash
# "Disc titles" switched off in the Options dialog while the service (a stand-in on 127.0.0.1)
# holds its answer for the loaded disc: the player hangs up at once, well within the request's
# own time-out, so nothing is read, asked after it (no cover), kept or shown.
#   titles_switched_off.sh VELORA IMAGE.cue
if ! command -v python3 >/dev/null; then
  echo "SKIP: no python3"
  exit 77
fi
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$1" "$2"
here=$(cd "$(dirname "$0")/.." && pwd)
disc_id=mU8FSAl1yM4bQ6em.Bb2ddZqxx8-
# In the dialog's client area: the "Disc titles" box's check mark, and OK.
box_x=30 box_y=240 ok_x=348 ok_y=292
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus

# The demo disc without its CD-Text, so that titles could only come from the service.
ln -s "$(realpath "$bin")" "$XS_WORK/$(basename "$bin")"
grep -v -E '^ *(TITLE|PERFORMER) ' "$cue" >"$XS_WORK/plain.cue"
export VELORA_DISC_IMAGES=$XS_WORK/plain.cue

log=$XS_WORK/requests.log
python3 "$here/musicbrainz_stand_in.py" "$here/musicbrainz" "$log" "$XS_WORK/port" \
  "titles=held:$XS_WORK/answer-now" &
xs_pids+=($!)
xs_wait_for 30 grep -qs . "$XS_WORK/port" || fail "the stand-in did not start"
export VELORA_MUSICBRAINZ_URL=http://127.0.0.1:$(cat "$XS_WORK/port")/
export VELORA_COVERART_URL=$VELORA_MUSICBRAINZ_URL
asked() { grep -q "^/ws/2/discid/$disc_id?" "$log"; }

start_stopped
xs_wait_for 60 asked || fail "the service was not asked"
xs_wait_for 60 is status Stopped || fail "no velora on the bus"
xs_press "$wid" velora
xs_keys Down Return
dialog=$(xs_window Option) || fail "no Options dialog"
xs_click "$dialog" "$box_x" "$box_y"
# The request's own time-out (10 s) must not have ended it already.
! grep -q "^abandoned	" "$log" || fail "the request ended before the dialog was used"
xs_click "$dialog" "$ok_x" "$ok_y"
closed() { ! xs_window Option 1 >/dev/null; }
xs_wait_for 30 closed || fail "the Options dialog stayed open"
grep -q '"lookup" = sz:"0"' "$XDG_CONFIG_HOME/velora/user.reg" || fail "the box was not unticked"
# Well within the request's own time-out, the player hangs up; only then may an answer come.
xs_wait_for 5 grep -q "^abandoned	" "$log" || fail "the request under way went on: $(cat "$log")"
touch "$XS_WORK/answer-now"

# The player answers on the bus after handling what came before; nothing was asked since.
xs_wait_for 30 is status Stopped || fail "the player stopped answering"
[ -z "$(ctl metadata album)" ] || fail "album '$(ctl metadata album)' shown"
[ "$(grep -c '^/' "$log")" = 1 ] || fail "requests: $(cat "$log")"
[ ! -e "$XDG_CACHE_HOME/velora/$disc_id.json" ] || fail "the titles were cached"
echo "PASS: switched off while asking, the lookup ended at once and nothing was kept or shown"
