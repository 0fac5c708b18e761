# Sourced by the player's tests under a real Wayland compositor: sway nested in a private
# Xvfb (its X11 back end), so that xdotool on that Xvfb moves sway's pointer and presses its
# buttons as a mouse does; grim takes its screenshots, swaymsg tells where its windows are.
# sway refuses to run as root: run as root (CI does), everything of the session runs as
# nobody (65534) with a runtime folder of its own. Skips (77) where sway cannot run.
#   source sway_session.sh VELORA IMAGE.cue
#   sw_start; sw_player [ENV=VALUE...]; rect=$(sw_rect)
set -euo pipefail
for tool in sway swaymsg grim Xvfb xdotool convert setpriv; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
velora=$1 cue=$2
# The desktop's colour: no pixel of the player's artwork has it.
SW_BACKDROP='#FE01FD'
sw_pids=()
SW_WORK=$(mktemp -d)
chmod 755 "$SW_WORK"

sw_cleanup() {
  local i
  for ((i = ${#sw_pids[@]} - 1; i >= 0; i--)); do kill "${sw_pids[i]}" 2>/dev/null || true; done
  for ((i = ${#sw_pids[@]} - 1; i >= 0; i--)); do wait "${sw_pids[i]}" 2>/dev/null || true; done
  rm -rf "$SW_WORK"
}
trap sw_cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${SW_DEBUG_DIR:-}" ] && cp "$SW_WORK"/*.png "$SW_DEBUG_DIR"/ 2>/dev/null
  [ -f "$SW_WORK/player.out" ] && tail -n 20 "$SW_WORK/player.out" | sed 's/^/player: /'
  [ -f "$SW_WORK/sway.log" ] && tail -n 5 "$SW_WORK/sway.log" | sed 's/^/sway: /'
  exit 1
}

sw_wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# As the session's user: nobody when run as root, else the caller. A command, not a
# function, so that a process started in the background by it has its pid in $!.
SW_AS=(env HOME="$SW_WORK")
[ "$(id -u)" -eq 0 ] && SW_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups "${SW_AS[@]}")
sw_as() { "${SW_AS[@]}" "$@"; }

# sw_start [SCALE]: Xvfb, sway on it (its output at SCALE, 1 unless given; SW_SCREEN pixels,
# 1024x768 unless set), the desktop in SW_BACKDROP; SWAYSOCK, WAYLAND_DISPLAY and XWAYLAND_DISPLAY of the session exported.
sw_start() {
  local scale=${1:-1}
  mkdir -p "$SW_WORK/run" "$SW_WORK/config"
  chmod 700 "$SW_WORK/run"
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$SW_WORK/run" "$SW_WORK/config"
  Xvfb -displayfd 3 -screen 0 "${SW_SCREEN:-1024x768}x24" -nolisten tcp 3>"$SW_WORK/display" \
    >"$SW_WORK/xvfb.log" 2>&1 &
  sw_pids+=($!)
  sw_wait_for 30 grep -q . "$SW_WORK/display" || { echo "SKIP: Xvfb did not start"; exit 77; }
  export DISPLAY=:$(head -n1 "$SW_WORK/display")
  cat >"$SW_WORK/sway.conf" <<CONF
output * bg $SW_BACKDROP solid_color
output * mode ${SW_SCREEN:-1024x768} scale $scale
default_border none
default_floating_border none
focus_follows_mouse no
exec echo \$DISPLAY > $SW_WORK/run/xwayland
CONF
  export XDG_RUNTIME_DIR=$SW_WORK/run
  "${SW_AS[@]}" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" WLR_BACKENDS=x11 \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SW_WORK/sway.conf" \
    >"$SW_WORK/sway.log" 2>&1 &
  sw_pids+=($!)
  if ! sw_wait_for 30 eval 'ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock >/dev/null 2>&1 && [ -s "$XDG_RUNTIME_DIR/xwayland" ]'; then
    echo "SKIP: sway did not start"
    tail -n 5 "$SW_WORK/sway.log"
    exit 77
  fi
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
  export SWAYSOCK WAYLAND_DISPLAY=wayland-1
  SW_XWAYLAND=$(cat "$XDG_RUNTIME_DIR/xwayland")
  # sway's output fills the Xvfb screen at its top-left corner.
  sw_wait_for 30 eval 'swaymsg -t get_outputs | grep -q "\"active\": true"' || fail "no output"
}

sw_msg() { sw_as env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" SWAYSOCK="$SWAYSOCK" swaymsg "$@"; }

# sw_player PLATFORM [ENV=VALUE...]: the player on the demo disc, natively (wayland) or through
# XWayland (xcb), with private settings and the virtual sound device.
sw_player() {
  local platform=$1
  shift
  local display=()
  [ "$platform" = xcb ] && display=(DISPLAY="$SW_XWAYLAND")
  "${SW_AS[@]}" env -u DISPLAY XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    "${display[@]}" QT_QPA_PLATFORM="$platform" XDG_CONFIG_HOME="$SW_WORK/config" \
    XDG_CACHE_HOME="$SW_WORK/cache" VELORA_DISC_IMAGES="$cue" VELORA_AUDIO_DEVICE=virtual \
    VELORA_MUSICBRAINZ_URL=http://127.0.0.1:9/ VELORA_COVERART_URL=http://127.0.0.1:9/ \
    "$@" "$velora" >"$SW_WORK/player.out" 2>&1 &
  SW_PLAYER_PID=$!
  sw_pids+=($!)
}

# sw_tips_off: the player's settings say not to show the tip of the day.
sw_tips_off() {
  mkdir -p "$SW_WORK/config/velora"
  printf '[velora\\Option]\n"tips" = sz:"0"\n' >"$SW_WORK/config/velora/user.reg"
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$SW_WORK/config"
  return 0
}

# sw_end_player: the player started last ends (its Exit), and is waited for.
sw_end_player() {
  kill "$SW_PLAYER_PID" 2>/dev/null || true
  wait "$SW_PLAYER_PID" 2>/dev/null || true
  sw_wait_for 10 eval '! sw_rect >/dev/null' || fail "the star stayed after the player ended"
}

# sw_rects: "x y width height" of each of the player's windows, in sway's logical pixels.
sw_rects() {
  sw_msg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") is not None and (node.get("app_id") or node.get("window_properties")):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

# sw_rect [TITLE]: the rectangle of the window named TITLE (VELORA, the star, unless given).
sw_rect() {
  sw_rects | awk -v want="${1:-VELORA}" '{name = $5; for (i = 6; i <= NF; i++) name = name " " $i}
    name == want {print $1, $2, $3, $4; found = 1; exit} END {exit !found}'
}

# sw_shot FILE: the whole output.
# (grim writes into the session user's runtime folder.)
sw_shot() {
  sw_as env XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" grim "$XDG_RUNTIME_DIR/shot.png"
  mv "$XDG_RUNTIME_DIR/shot.png" "$1"
}

# sw_pixel FILE X Y: the colour of a pixel as #RRGGBB.
sw_pixel() { convert "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7; }

# sw_drag X Y DX DY: the left button pressed at (X, Y) of the screen, moved by (DX, DY) in
# steps, released.
sw_drag() {
  local i
  xdotool mousemove "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + $3 * i / 8)) $(($2 + $4 * i / 8))
    sleep 0.05
  done
  xdotool mouseup 1
}

sw_click() { xdotool mousemove "$1" "$2" click 1; }

# sw_drag X Y DX DY: the left button pressed at (X, Y) of the screen on the star, the pointer
# moved until the compositor has taken the drag over (the window follows the pointer), then
# by (DX, DY), and released. Fails when the compositor never takes the drag.
sw_drag() {
  local x0 y0 x y nudge=1 deadline=$((SECONDS + 10)) px
  read -r x0 y0 _ < <(sw_rect)
  xdotool mousemove "$1" "$2" mousedown 1
  px=$1
  while :; do
    px=$(($1 + nudge))
    xdotool mousemove "$px" "$2"
    read -r x y _ < <(sw_rect)
    [ "$x" != "$x0" ] && break
    [ "$SECONDS" -lt "$deadline" ] || { xdotool mouseup 1; return 1; }
    nudge=$((3 - nudge))
  done
  SW_DRAG_FROM="$x $y"
  xdotool mousemove $((px + $3 / 2)) $(($2 + $4 / 2)) mousemove $((px + $3)) $(($2 + $4))
  local target="$((x + $3)) $((y + $4))"
  sw_wait_for 10 eval '[ "$(sw_rect | cut -d" " -f1-2)" = "$target" ]'
  local moved=$?
  xdotool mouseup 1
  return $moved
}

# sw_shows SHOT PICTURE X Y: at (X, Y) of the screenshot SHOT stands PICTURE: every pixel the
# picture covers whole is not the desktop's colour, and every pixel it leaves clear is.
sw_shows() {
  local size wrong
  size=$(identify -format '%wx%h' "$2")
  convert "$1" -crop "$size+$3+$4" +repage -fill white -opaque "$SW_BACKDROP" -fill black \
    +opaque white "$SW_WORK/desktop.png"
  convert "$2" -alpha extract -threshold 99.9% "$SW_WORK/opaque.png"
  convert "$2" -alpha extract -negate -threshold 99.9% "$SW_WORK/clear.png"
  # Opaque on the desktop's colour, or clear on anything else.
  wrong=$(convert "$SW_WORK/opaque.png" "$SW_WORK/desktop.png" -compose multiply -composite \
    \( "$SW_WORK/clear.png" \( "$SW_WORK/desktop.png" -negate \) -compose multiply -composite \) \
    -compose plus -composite -format '%[fx:round(mean * w * h)]' info:)
  [ "$wrong" -eq 0 ] || { echo "$wrong pixels of $(basename "$2") at $3,$4 are wrong" >&2; return 1; }
}

# sw_shown PICTURE DX DY [RATIO]: a fresh screenshot shows PICTURE at (DX, DY) from the star's
# top-left corner, in the player's logical pixels (RATIO of the screen's each, 1 unless given).
sw_shown() {
  local x y
  read -r x y _ < <(sw_rect)
  sw_shot "$SW_WORK/shot.png"
  sw_shows "$SW_WORK/shot.png" "$1" $(awk -v x="$x" -v y="$y" -v dx="$2" -v dy="$3" -v r="${4:-1}" \
    'BEGIN {printf "%d %d", x + dx * r, y + dy * r}')
}

# sw_changes_after SECONDS X Y W H COMMAND...: runs COMMAND, then waits until the screen's
# rectangle (X, Y, W, H) differs from what it showed before (a menu has opened over it).
sw_changes_after() {
  local limit=$1 area="$4x$5+$2+$3"
  shift 5
  sw_shot "$SW_WORK/before.png"
  "$@"
  changed() {
    sw_shot "$SW_WORK/after.png"
    [ "$(compare -metric AE <(convert "$SW_WORK/before.png" -crop "$area" png:-) \
      <(convert "$SW_WORK/after.png" -crop "$area" png:-) null: 2>&1)" != 0 ]
  }
  sw_wait_for "$limit" changed
}
