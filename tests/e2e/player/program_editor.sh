#!/usr/bin/env bash
# The program editor: the mode menu's "Program" opens it beside the star at +220, +42; the
# effects panel takes its place and closes it, and "Program" again brings it back and puts the
# panel away. Tracks 4 and 2 clicked in its track list then play in that order: the virtual
# device plays the image's track 4 whole, then track 2 from its start.
#   program_editor.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
export VELORA_AUDIO_SPEED=4
# The editor's track list, in the editor's coordinates: left, and the top of its first row
# (items 13 pixels high inside a one-pixel border).
list_left=16 list_top=41 row_height=13

# side_window WID: the id of the player's visible window at +220, +42 from the main window.
side_window() {
  local x y other ox oy dx dy
  read -r x y < <(xs_origin "$1")
  read -r dx dy <<<"$XS_PANEL_OFFSET"
  for other in $(xs_player_windows); do
    [ "$other" = "$1" ] && continue
    read -r ox oy < <(xs_origin "$other")
    [ "$ox" -eq $((x + dx)) ] && [ "$oy" -eq $((y + dy)) ] && echo "$other" && return 0
  done
  return 1
}

# choose_program WID: "Program", the last item of the mode menu, chosen with the keyboard.
choose_program() { xs_popup "$1" mode && xs_keys Up Return; }

# one_side_window WID: exactly one visible window of the player besides the main window.
one_side_window() { [ "$(xs_player_windows | grep -cvx "$1")" -eq 1 ]; }

xs_start
start_stopped

choose_program "$wid" || fail "no mode menu"
xs_wait_for 30 side_window "$wid" >/dev/null || fail "the editor did not open at +220, +42"
editor=$(side_window "$wid")
one_side_window "$wid" || fail "more than the editor beside the star"

xs_press "$wid" output
xs_wait_for 30 eval '! xs_mapped "$editor"' || fail "the effects panel left the editor open"
xs_wait_for 30 side_window "$wid" >/dev/null || fail "the effects panel did not open"
panel=$(side_window "$wid")
one_side_window "$wid" || fail "the panel and the editor together"

choose_program "$wid" || fail "no mode menu the second time"
xs_wait_for 30 eval '! xs_mapped "$panel"' || fail "the editor left the effects panel open"
xs_wait_for 30 xs_mapped "$editor" || fail "the editor did not come back"
[ "$(side_window "$wid")" = "$editor" ] || fail "the editor came back elsewhere"
one_side_window "$wid" || fail "the editor and the panel together"
xs_screenshot "$XS_WORK/editor.png"

for row in 3 1; do
  xs_click "$wid" $((220 + list_left + 40)) $((42 + list_top + row * row_height + row_height / 2))
done
xs_press "$wid" play

track4=$(track_offset 4) track2=$(track_offset 2)
length4=$(($(track_offset 5) - track4))
xs_wait_for 120 xs_at_least "$XS_CAPTURE" $((length4 + 4 * block)) ||
  fail "the program played $(xs_size "$XS_CAPTURE") bytes"
first=$(played_from "$track4")
[ "$first" -ge $((length4 / block * block)) ] || fail "only $first bytes of track 4 first"
played_rest_is "$length4" "$track2" || fail "track 4 was not followed by track 2"
echo "PASS: the editor beside the star, never with the panel; track 4 whole, then track 2"
