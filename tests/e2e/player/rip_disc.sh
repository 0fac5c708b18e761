#!/usr/bin/env bash
# "Rip disc..." chosen from the Velora menu by the keyboard: the folder typed into the dialog,
# WAV chosen, Start (Alt+S). Every audio track of the disc lands in the folder as
# "NN - Title.wav" holding the track's bytes, beside the cue sheet and the log, and no
# temporary file is left; Escape then closes the dialog and the player goes on.
#   rip_disc.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_ACCURATERIP_URL=http://127.0.0.1:9/
xs_start
start_stopped
out=$XS_WORK/ripped
xs_popup "$wid" velora || fail "no popup menu"
xs_keys Down Down Down Down Down Return
xs_window "Rip disc" >/dev/null || fail "no rip dialog"
# The folder's line has the focus; the format two Tabs on.
xs_keys ctrl+a BackSpace
xs_type "$out"
xs_keys Tab Tab Down alt+s
log="$out/Velora Demo Disc.log"
xs_wait_for 120 test -e "$log" || fail "no log of the rip in $out: $(ls -A "$out" 2>&1)"
grep -q "^Result: ripped, every frame read" "$log" || fail "the log: $(cat "$log")"
last=$(awk '$1 == "TRACK" && $3 == "AUDIO" {n = $2 + 0} END {print n}' "$cue")
for t in $(seq "$last"); do
  n=$(printf %02d "$t")
  wav=$(ls "$out/$n - "*.wav) || fail "no WAV file of track $t"
  from=$(track_offset "$t")
  to=$(track_offset $((t + 1)))
  [ "$t" -eq "$last" ] && to=$(audio_end)
  [ "$(xs_size "$wav")" -eq $((44 + to - from)) ] || fail "track $t: $(xs_size "$wav") bytes"
  cmp -s <(tail -c +45 "$wav") <(tail -c +$((from + 1)) "$bin" | head -c $((to - from))) ||
    fail "track $t is not the disc's"
done
[ -e "$out/Velora Demo Disc.cue" ] || fail "no cue sheet"
[ -z "$(ls -A "$out" | grep '^\.')" ] || fail "a temporary file is left: $(ls -A "$out")"
xs_keys Escape
gone() { ! xs_window "Rip disc" 1 >/dev/null; }
xs_wait_for 30 gone || fail "Escape did not close the dialog"
kill -0 "$XS_PLAYER_PID" 2>/dev/null || fail "the player ended"
echo "PASS: $last tracks ripped from the menu, each the disc's bytes, with the cue sheet and the log"
