#!/bin/bash
# The player by the keyboard alone, keys as xdotool types them: Tab takes the focus round every
# button of the star; each shortcut of a hint does what the hint says (a table of cases, in
# one session); the program editor builds a program by keys; Escape closes a side window.
source "$(dirname "$0")/atspi_session.sh" "$@"
track_label_is() { atspi tree VELORA | grep -q "^  \[label\] '$1' (Track)$"; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }
focus "$wid"

# Tab: every button once, round the star, and back to the first.
seen=()
for _ in $(seq 11); do
  xs_keys Tab
  seen+=("$(atspi focused VELORA)")
done
[ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" = 11 ] || fail "Tab reached only: ${seen[*]}"
xs_keys Tab
[ "$(atspi focused VELORA)" = "${seen[0]}" ] || fail "Tab did not come round to ${seen[0]}"
# Return presses the focused button: the main menu's, the first, pops its menu up.
before=$(xs_player_windows)
xs_keys Return
xs_wait_for 10 xs_new_window <(echo "$before") || fail "Return did not press ${seen[0]}"
xs_keys Escape
focus "$wid"

# key, what the label or the windows show after it.
side_shown() { side_at "$wid" >/dev/null; }
side_hidden() { ! side_shown; }
menu_shown() { xs_new_window <(echo "$before"); }
cases=(
  "space  track_label_is 01/05"
  "n      track_label_is 02/05"
  "p      track_label_is 01/05"
  "s      track_label_is 00/05"
  "e      side_shown"
  "Escape side_hidden"
  "t      menu_shown"
  "m      menu_shown"
)
for entry in "${cases[@]}"; do
  read -r key check <<<"$entry"
  before=$(xs_player_windows)
  xs_keys "$key"
  xs_wait_for 10 $check || fail "the key $key: not $check"
  # A menu closes again by Escape.
  case $key in t | m) xs_keys Escape && xs_wait_for 10 eval '! menu_shown' && focus "$wid" ;; esac
done

# L opens the program editor (the mode "Program"); keys alone build the program 2, 3, 3 (Tab
# puts the list's cursor on track 1, the arrows add each track they move to, Return the
# selected one again); in the program an arrow removes the entry it moves to, Delete the
# selected one.
xs_keys l
xs_wait_for 10 side_shown || fail "L did not open the program editor"
editor=$(side_at "$wid")
focus "$editor"
xs_keys Tab Down Down Return
program() { atspi items Program "Click to delete a track" | cut -c1-2 | paste -sd' '; }
xs_wait_for 10 eval '[ "$(program)" = "02 03 03" ]' || fail "the program is $(program), not 02 03 03"
xs_keys Tab Tab Tab Down
xs_wait_for 10 eval '[ "$(program)" = "02 03" ]' || fail "Down left $(program), not 02 03"
xs_keys Delete
xs_wait_for 10 eval '[ "$(program)" = "02" ]' || fail "Delete left $(program), not 02"
xs_keys Escape
xs_wait_for 10 side_hidden || fail "Escape did not close the program editor"
echo "PASS"
