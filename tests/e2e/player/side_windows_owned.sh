#!/usr/bin/env bash
# The effects panel and the program editor belong to the main window: each is a tool window
# transient for it (WM_TRANSIENT_FOR names the main window, the window type is not NORMAL), so
# the window system keeps it off the taskbar and out of the window switcher and minimises it
# with the star. Each keeps its shape and its place beside the star.
#   side_windows_owned.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"

# owned WID SIDE: SIDE is transient for WID, and the first of its window types (the one a
# window manager takes) is not NORMAL.
owned() {
  local props
  props=$(xprop -id "$2" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE 2>/dev/null) || return 1
  grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$1")\$" <<<"$props" || return 1
  grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_' <<<"$props" || return 1
  ! grep -q '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' <<<"$props"
}

# shaped SIDE: inside the window's box the backdrop shows through where its picture is cut out.
shaped() {
  local size through
  size=$(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  # shellcheck disable=SC2086
  xs_crop "$1" 0 0 $size "$XS_WORK/side.png"
  through=$(convert "$XS_WORK/side.png" -fill black -opaque white -fill white -opaque "$XS_BACKDROP_COLOUR" \
    -fill black +opaque white -format '%[fx:int(mean * w * h)]' info:)
  [ "$through" -gt 0 ]
}

xs_start
start_stopped

xs_press "$wid" output
xs_wait_for 30 side_at "$wid" >/dev/null || fail "the effects panel did not open beside the star"
panel=$(side_at "$wid")
xprop -id "$panel" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE | sed 's/^/effects panel: /'
owned "$wid" "$panel" || fail "the effects panel is a window of its own"
shaped "$panel" || fail "the effects panel lost its shape"

# "Program", the last item of the mode menu, opens the editor in the panel's place.
xs_popup "$wid" mode || fail "no mode menu"
xs_keys Up Return
editor_shown() { side=$(side_at "$wid") && [ "$side" != "$panel" ]; }
xs_wait_for 30 editor_shown || fail "the program editor did not open beside the star"
xprop -id "$side" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE | sed 's/^/program editor: /'
owned "$wid" "$side" || fail "the program editor is a window of its own"
shaped "$side" || fail "the program editor lost its shape"
echo "PASS: the effects panel and the program editor are the main window's tool windows"
