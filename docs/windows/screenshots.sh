#!/usr/bin/env bash
# The screenshots in this folder: every window of the player on Wayland (sway, natively), on
# XWayland (sway, Qt's xcb) and on X11 without a compositor (Xvfb), at device pixel ratios 1
# and 2 (QT_SCALE_FACTOR), on the demo disc. Each picture is the screen trimmed to the windows.
#   docs/windows/screenshots.sh build/release
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
export SW_SCREEN=1800x1000
source "$here/../../tests/e2e/wayland/sway_session.sh" "$build/velora" "$build/demo/velora-demo.cue"

# shoot NAME: the screen, trimmed to what is not the desktop.
shoot() {
  if [ "$platform" = x11 ]; then
    import -display "$x11" -window root "$SW_WORK/screen.png"
  else
    sw_shot "$SW_WORK/screen.png"
  fi
  # (xlogo's window, the desktop on X11, has a border of a pixel.)
  convert "$SW_WORK/screen.png" -shave 2x2 -bordercolor "$SW_BACKDROP" -border 1 -trim +repage \
    "$here/$1-$platform-${ratio}x.png"
}

# The star's top-left corner on the screen, in the screen's pixels.
star_at() {
  if [ "$platform" = x11 ]; then
    DISPLAY=$x11 xdotool search --onlyvisible --name '^VELORA$' getwindowgeometry --shell |
      awk -F= '/^X=/ {x = $2} /^Y=/ {y = $2} END {print x, y}'
  else
    local x y
    read -r x y _ < <(sw_rect)
    echo "$x" "$y"
  fi
}

pointer_display() { [ "$platform" = x11 ] && echo "$x11" || echo "$DISPLAY"; }
# click DX DY: a click at (DX, DY) of the star, in the player's logical pixels.
click() {
  local sx sy
  read -r sx sy < <(star_at)
  DISPLAY=$(pointer_display) xdotool mousemove $((sx + $1 * ratio)) $((sy + $2 * ratio)) click 1
}
keys() { DISPLAY=$(pointer_display) xdotool key "$@"; }
settle() { sleep 1; }  # for pictures only; the tests wait on what they wait for

# The rip dialog checks its rip against a stand-in for the AccurateRip database that knows the
# demo disc (as tests/e2e/engine_accuraterip.sh does), and rips into the Music folder of a home
# of its own, slowed by the emulated drive so that it is caught mid-way.
e2e=$here/../../tests/e2e
python3 "$e2e/accuraterip_response.py" "$build/demo/velora-demo.cue" "$SW_WORK/db" >/dev/null
python3 "$e2e/musicbrainz_stand_in.py" "$SW_WORK/db" "$SW_WORK/requests.log" "$SW_WORK/port" &
sw_pids+=($!)
sw_wait_for 30 test -s "$SW_WORK/port"
home=/tmp/velora
rip_env=(HOME="$home" VELORA_ACCURATERIP_URL="http://127.0.0.1:$(cat "$SW_WORK/port")/good/"
  VELORA_DISC_FAULTS=0:slow=15)
rip_log="$home/Music/Velora Demo Disc/Velora Demo Disc.log"

sw_start
Xvfb -displayfd 3 -screen 0 "${SW_SCREEN}x24" -nolisten tcp 3>"$SW_WORK/x11" >/dev/null 2>&1 &
sw_pids+=($!)
sw_wait_for 30 grep -q . "$SW_WORK/x11"
x11=:$(head -n1 "$SW_WORK/x11")
# The desktop in its colour: a window of that colour under everything (as tools/xvfb-session).
DISPLAY=$x11 xlogo -geometry "$SW_SCREEN+0+0" -bg "$SW_BACKDROP" -fg "$SW_BACKDROP" >/dev/null 2>&1 &
sw_pids+=($!)
for platform in wayland xcb x11; do
  for ratio in 1 2; do
    rm -rf "$SW_WORK/config" "$home"
    mkdir -p "$SW_WORK/config" "$home"
    [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$SW_WORK/config" "$home"
    if [ "$platform" = x11 ]; then
      env -u WAYLAND_DISPLAY DISPLAY="$x11" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR=$ratio XDG_CONFIG_HOME="$SW_WORK/config" XDG_CACHE_HOME="$SW_WORK/cache" \
        VELORA_DISC_IMAGES="$cue" VELORA_AUDIO_DEVICE=virtual "${rip_env[@]}" "$velora" \
        >"$SW_WORK/player.out" 2>&1 &
      SW_PLAYER_PID=$!
    else
      sw_player "$platform" QT_SCALE_FACTOR=$ratio "${rip_env[@]}"
    fi
    settle; settle
    shoot tip-of-the-day
    keys Return; settle
    shoot star
    click 146 61; settle
    shoot effects-panel
    click 84 101; settle; keys Up Return; settle
    shoot program-editor
    click 100 125; settle; keys Down Down Down Down Down Down Down Return; settle
    shoot about
    keys Return; settle
    click 100 125; settle; keys Down Return; settle
    shoot options
    keys Escape; settle
    click 100 125; settle; keys Down Down Down Down Down Return; settle
    keys Return; settle
    shoot rip-progress
    sw_wait_for 120 test -e "$rip_log"; settle
    shoot rip-done
    keys Escape; settle
    kill "$SW_PLAYER_PID"; wait "$SW_PLAYER_PID" 2>/dev/null || true
    settle
  done
done
