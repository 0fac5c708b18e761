#!/usr/bin/env bash
# While recording from a slow drive, a hurried double click on Play/stop (20 ms between the
# clicks) is a stop, then a play: the play waits for the stop to finish, so the recording starts
# again with track 1 from its start, goes on growing, and nothing is played aloud.
#   record_double_click.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
# Every drive command 100 ms slower: each block takes a while, so the second click comes while
# the stop waits for the streaming thread, and track 1 (4200 frames) lasts 26 s, well beyond
# the double click even on a loaded machine.
export VELORA_DISC_FAULTS=0:slow=100
xs_start
start_stopped
wav=$XS_WORK/recorded.wav
xs_record "$wid" "$wav" || fail "could not set up the recording"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$wav" $((44 + 6 * block)) || fail "nothing recorded"
before=$(xs_size "$wav")
xs_double_press "$wid" play
# The stop finished the file; the play that follows starts it anew (seen as a file shorter than
# before: on a loaded machine the old take may still grow a while before the stop comes) and
# records on, past where it was.
restarted() { [ "$(xs_size "$wav")" -lt "$before" ]; }
xs_wait_for 60 restarted || fail "the recording did not start anew"
xs_wait_for 60 xs_at_least "$wav" $((before + 4 * block)) || fail "the recording stopped growing"
size=$(xs_size "$wav")
[ "$size" -lt $((44 + 4200 * 2352)) ] || fail "the recording went past track 1"
cmp -s <(tail -c +45 "$wav" | head -c $((size - 44))) <(head -c $((size - 44)) "$bin") ||
  fail "the recording is not track 1 from its start"
[ "$(xs_size "$XS_CAPTURE")" -eq 0 ] || fail "$(xs_size "$XS_CAPTURE") bytes played aloud"
xs_menu_exit "$wid" || fail "no Velora menu"
xs_wait_for 60 xs_player_ended || fail "the player did not end"
echo "PASS: stop then play in one double click records track 1 anew, nothing aloud"
