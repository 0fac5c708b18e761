#!/usr/bin/env bash
# The player under sway, natively (wayland) or through XWayland (xcb): the star's box shows
# the desktop around the star; a drag on the star moves it by the drag; the effects panel and
# the program editor open at +220, +42 beside the star and move with it; the tip of the day is
# a dialog of the star's (its parent is the star's surface).
#   star.sh VELORA IMAGE.cue PICTURES PLATFORM
# PICTURES: the folder of the committed pictures.
source "$(dirname "$0")/sway_session.sh" "$1" "$2"
pictures=$3 platform=$4
sw_start
debug=()
[ "$platform" = wayland ] && debug=(WAYLAND_DEBUG=client)
sw_player "$platform" "${debug[@]}"
sw_wait_for 30 sw_rect >/dev/null || fail "the star did not open"
sw_wait_for 30 sw_rect "Tip of the day" >/dev/null || fail "no tip of the day"

# The tip's parent is the star: set_parent of its toplevel names the star's, or XWayland's
# WM_TRANSIENT_FOR names the star's window.
if [ "$platform" = wayland ]; then
  toplevel() { sed -n "s/.*-> \(xdg_toplevel@[0-9]*\)\.set_title(\"$1\").*/\1/p" "$SW_WORK/player.out" | tail -n1; }
  star=$(toplevel VELORA) tip=$(toplevel "Tip of the day")
  parent=none
  [ -n "$tip" ] && [ -n "$star" ] && grep -q -- "-> $tip\.set_parent($star)" "$SW_WORK/player.out" && parent=star
else
  parent=$(sw_msg -t get_tree | python3 -c '
import json, sys
views = {}
def walk(node):
    if node.get("window"):
        views[node.get("name")] = node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
tip, star = views.get("Tip of the day"), views.get("VELORA")
print("star" if tip and star and tip["window_properties"].get("transient_for") == star["window"] else "none")')
fi
[ "$parent" = star ] || fail "the tip of the day is not the star's dialog"
xdotool key Return
sw_wait_for 10 eval '! sw_rect "Tip of the day" >/dev/null' || fail "the tip of the day did not close"

# The desktop in the box's corners, the star in it.
sw_wait_for 10 sw_shown "$pictures/star.png" 0 0 || fail "the star's box does not show the desktop around the star"

read -r x y _ < <(sw_rect)
# On the star's face between the tray button and the display.
sw_drag $((x + 105)) $((y + 64)) 60 40 || fail "a drag did not move the star by the drag"

# The effects panel (Output option) beside the star, and with it through a drag.
read -r x y _ < <(sw_rect)
sw_click $((x + 146)) $((y + 61))
sw_wait_for 10 sw_shown "$pictures/panel.png" 220 42 || fail "the effects panel is not at +220, +42"
sw_drag $((x + 105)) $((y + 64)) -80 30 || fail "the star did not move with the panel open"
sw_wait_for 10 sw_shown "$pictures/panel.png" 220 42 || fail "the effects panel stayed behind"

# "Program", the mode menu's last item, opens the editor in the panel's place; dragging the
# editor's tab moves the star with it.
read -r x y _ < <(sw_rect)
sw_changes_after 10 $((x + 76)) $((y + 110)) 60 40 sw_click $((x + 84)) $((y + 101)) ||
  fail "no mode menu"
xdotool key Up Return
sw_wait_for 10 sw_shown "$pictures/editor.png" 220 42 || fail "the program editor is not at +220, +42"
sw_drag $((x + 240)) $((y + 50)) 50 -40 || fail "a drag on the editor did not move the star"
sw_wait_for 10 sw_shown "$pictures/editor.png" 220 42 || fail "the program editor stayed behind"
echo "PASS ($platform): shaped star, drags, side windows beside it, the tip its dialog"
