#!/usr/bin/env bash
# The effects panel opens beside the star at +220, +42; dragging the star takes the panel
# along, and dragging the panel takes the star along, each by the distance dragged.
#   panel_drag.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
xs_press "$wid" output
# shellcheck disable=SC2086
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET || fail "the panel did not open at +220, +42"
xs_screenshot "$XS_WORK/panel-beside-star.png"

read -r x0 y0 < <(xs_origin "$wid")
# On the star's face between the tray button and the display.
xs_drag "$wid" 105 64 40 30
xs_wait_for 30 eval '[ "$(xs_origin "$wid")" = "$((x0 + 40)) $((y0 + 30))" ]' ||
  fail "the star went to $(xs_origin "$wid"), not $((x0 + 40)) $((y0 + 30))"
# shellcheck disable=SC2086
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET || fail "the panel stayed behind the star"

read -r dx dy <<<"$XS_PANEL_OFFSET"
# On the panel's tab, left of its close button.
xs_drag "$wid" $((dx + 20)) $((dy + 8)) -30 25
xs_wait_for 30 eval '[ "$(xs_origin "$wid")" = "$((x0 + 10)) $((y0 + 55))" ]' ||
  fail "dragging the panel left the star at $(xs_origin "$wid"), not $((x0 + 10)) $((y0 + 55))"
# shellcheck disable=SC2086
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET || fail "the panel left the star"
echo "PASS: the panel opened at +220, +42 and kept its place through both drags"
