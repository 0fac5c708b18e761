#!/usr/bin/env bash
# The program editor: the mode menu's "Program" opens it beside the star at +220, +42; the
# effects panel takes its place and closes it, and "Program" again brings it back and puts the
# panel away. Tracks 4 and 2 clicked in its track list then play in that order: the virtual
# device plays the image's track 4 to its last whole block, then track 2 from its start.
#   program_editor.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_AUDIO_SPEED=4
# The editor's track list, in the editor's coordinates: left, and the top of its first row
# (items 13 pixels high inside a one-pixel border).
list_left=16 list_top=41 row_height=13

# side_window WID: the title of the player's visible window at +220, +42 from the main window.
side_window() {
  local side
  side=$(side_at "$1") || return 1
  xdotool getwindowname "$side"
}

# beside WID TITLE: the window at +220, +42 is TITLE ("!TITLE": another one), and no other
# window of the player is shown besides the main window (for waits).
beside() {
  local title
  title=$(side_window "$1") || return 1
  [ "$(xs_player_windows | grep -cvx "$1")" -eq 1 ] || return 1
  if [ "${2:0:1}" = '!' ]; then [ "$title" != "${2:1}" ]; else [ "$title" = "$2" ]; fi
}

# choose_program WID: "Program", the last item of the mode menu, chosen with the keyboard.
choose_program() { xs_popup "$1" mode && xs_keys Up Return; }

xs_start
start_stopped

choose_program "$wid" || fail "no mode menu"
xs_wait_for 30 beside "$wid" Program || fail "the editor did not open alone at +220, +42"
xs_press "$wid" output
xs_wait_for 30 beside "$wid" '!Program' || fail "the effects panel did not take the editor's place"
choose_program "$wid" || fail "no mode menu the second time"
xs_wait_for 30 beside "$wid" Program || fail "the editor did not take the effects panel's place"
xs_screenshot "$XS_WORK/editor.png"

for row in 3 1; do
  xs_click "$wid" $((220 + list_left + 40)) $((42 + list_top + row * row_height + row_height / 2))
done
xs_press "$wid" play

track4=$(track_offset 4) track2=$(track_offset 2)
# Every frame of track 4 is played, its last part block too.
heard4=$(($(track_offset 5) - track4))
xs_wait_for 120 xs_at_least "$XS_CAPTURE" $((heard4 + 4 * block)) ||
  fail "the program played $(xs_size "$XS_CAPTURE") bytes"
first=$(played_from "$track4")
[ "$first" -ge "$heard4" ] || fail "only $first of $heard4 bytes of track 4 first"
played_rest_is "$heard4" "$track2" || fail "track 4 was not followed by track 2 from its start"
echo "PASS: the editor beside the star, never with the panel; track 4, then track 2 from its start"
