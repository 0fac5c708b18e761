#!/usr/bin/env bash
# The Options dialog's fast forward step: set to 3 s there, one Fast moves 3 s on instead of
# the default 10 s, and after a restart still does.
#   options_fast_step.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# Track 1 lasts 34 s: at 3 times real time a loaded machine still checks the step well before
# the track ends.
export VELORA_AUDIO_SPEED=3
step=$((3 * 75 * 2352))
# Edit1 and OK in the dialog's client area: the edit at (8 + 136, 136 + 16) 41x21, the button
# at (320, 280) 57x25.
edit_x=164 edit_y=162 ok_x=348 ok_y=292

# fast_moves_by: plays from a stop, presses Fast once more than $step into track 1, and checks
# that the device then plays the image from $step further on (from where the stream had read
# to); the bytes played before the jump in $before.
fast_moves_by() {
  xs_press "$wid" play
  xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((16 * block)) || fail "Play played too little"
  xs_press "$wid" fast
  xs_wait_for 60 diverged_from 0 || fail "Fast changed nothing"
  local heard on
  heard=$(played_from 0)
  xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((heard + 4 * block)) || fail "playing stopped"
  # The step counts from where the stream has read to, up to seven blocks ahead of the sound.
  read -r before on < <(jump 0 0 $((heard + step)) $((heard + step + 7 * block))) ||
    fail "after $heard bytes Fast did not go 3 s on"
  played_rest_is "$before" "$on" || fail "after $before bytes Fast did not go 3 s on"
}

xs_start
settings=$XDG_CONFIG_HOME/velora/user.reg
start_stopped
xs_press "$wid" velora
xs_keys Down Return
dialog=$(xs_window Option) || fail "no Options dialog"
xs_click "$dialog" "$edit_x" "$edit_y"
xs_keys ctrl+a
xs_type 3
xs_click "$dialog" "$ok_x" "$ok_y"
saved() { grep -q '"ffspeed" = sz:"3"' "$settings" 2>/dev/null; }
xs_wait_for 30 saved || fail "the dialog saved no step of 3"
closed() { ! xs_window Option 1 >/dev/null; }
xs_wait_for 30 closed || fail "OK did not close the dialog"
fast_moves_by
first=$before

kill "$XS_PLAYER_PID"
wait "$XS_PLAYER_PID" 2>/dev/null || true
# A capture of its own for the second run.
export VELORA_AUDIO_CAPTURE=$XS_WORK/played-again.raw
XS_CAPTURE=$VELORA_AUDIO_CAPTURE
xs_start_player "$velora"
wid=$(xs_main_window) || fail "no VELORA window after the restart"
xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle after the restart"
fast_moves_by
echo "PASS: Fast went 3 s on after $first bytes, and after $before bytes once restarted"
