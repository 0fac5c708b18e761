#!/bin/bash
# The player through AT-SPI as a screen reader reads it: every control of the main window, the
# effects panel and the program editor has a name and its kind's role, the windows are frames;
# the equalizer's bands are named by frequency and read their gain, the volume its level; and
# "Play/stop" pressed through the action interface plays the disc, and the track label
# announces the change.
source "$(dirname "$0")/atspi_session.sh" "$@"

for window in VELORA Effects Program; do
  atspi check "$window" || fail "the controls of $window lack names or roles"
done
atspi tree VELORA

# The track label reads the disc's track count while stopped, the playing track once playing.
track_label_is() { atspi tree VELORA | grep -q "^  \[label\] '$1' (Track)$"; }
track_label_is 00/05 || fail "the track label does not read 00/05"
[ "$(atspi value Effects "EQ 1000 Hz")" = 1 ] || fail "the 1000 Hz band does not read gain 1"

# The labels announce their changes as a screen reader hears them: name-change events.
/usr/bin/python3 "$atspi_py" watch VELORA Track "$XS_WORK/track.txt" >/dev/null 2>&1 &
xs_pids+=($!)
xs_wait_for 10 grep -qs ready "$XS_WORK/track.txt" || fail "the listener did not start"
atspi press VELORA Play/stop
xs_wait_for 20 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "Play/stop did not play"
xs_wait_for 10 track_label_is 01/05 || fail "the track label does not read 01/05"
xs_wait_for 10 grep -qsx 01/05 "$XS_WORK/track.txt" || fail "the track label's change was not announced"
[ "$(atspi value Effects Volume)" = 100 ] || fail "the volume does not read 100 at full volume"
echo "PASS"
