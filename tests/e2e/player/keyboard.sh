#!/bin/bash
# The player by the keyboard alone, keys as xdotool types them: Tab takes the focus round every
# button of the star; each shortcut of a hint does what the hint says (a table of cases, in
# one session); the program editor builds a program by keys; Escape closes a side window.
source "$(dirname "$0")/atspi_session.sh" "$@"
time_label() { atspi tree VELORA | sed -n "s/^  \[label\] '\(..\):\(..\)' (Time)$/\1\2/p"; }
# The time label reads at least, or less than, S seconds.
time_at_least() { local t; t=$(time_label); [ -n "$t" ] && [ $((10#${t:0:2} * 60 + 10#${t:2:2})) -ge "$1" ]; }
time_below() { ! time_at_least "$1"; }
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
window_shown() { xs_window "$1" 1 >/dev/null; }
window_gone() { ! window_shown "$1"; }
help_opened() { grep -q 'velora~1.hlp$' "$XS_WORK/opened" 2>/dev/null; }
# Fast forward and reverse move by the Options dialog's 10 seconds.
cases=(
  "space          track_label_is 01/05"
  "Right          time_at_least 10"
  "Left           time_below 10"
  "n              track_label_is 02/05"
  "p              track_label_is 01/05"
  "s              track_label_is 00/05"
  "XF86AudioPlay  track_label_is 01/05"
  "XF86AudioNext  track_label_is 02/05"
  "XF86AudioPrev  track_label_is 01/05"
  "XF86AudioStop  track_label_is 00/05"
  "e              side_shown"
  "Escape         side_hidden"
  "t              menu_shown"
  "m              menu_shown"
  "F1             help_opened"
  "ctrl+p         window_shown Option"
)
for entry in "${cases[@]}"; do
  read -r key check <<<"$entry"
  before=$(xs_player_windows)
  xs_keys "$key"
  xs_wait_for 10 $check || fail "the key $key: not $check"
  # A menu closes again by Escape.
  case $key in
    t | m) xs_keys Escape && xs_wait_for 10 eval '! menu_shown' && focus "$wid" ;;
    ctrl+p) xs_keys Escape && xs_wait_for 10 window_gone Option && focus "$wid" ;;
  esac
done

# The effects panel by keys: Tab leaves the file name for the equalizer, Return presses the
# 31 Hz band's "Gain+" (gain 1 to 1.5), Escape closes the panel.
xs_keys e
xs_wait_for 10 side_shown || fail "E did not open the effects panel"
focus "$(side_at "$wid")"
for _ in $(seq 20); do
  [ "$(atspi focused Effects)" = "Enter a wave filename" ] && break
  xs_keys Tab
done
[ "$(atspi focused Effects)" = "Enter a wave filename" ] || fail "Tab does not reach the file name"
xs_keys Tab
xs_wait_for 10 atspi_is "Enable EQ" focused Effects || fail "Tab from the file name went to $(atspi focused Effects)"
xs_keys Tab Tab Return
xs_wait_for 10 atspi_is 1.5 value Effects "EQ 31 Hz" || fail "Return did not press Gain+"
xs_keys Escape
xs_wait_for 10 side_hidden || fail "Escape did not close the effects panel"
focus "$wid"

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
