#!/usr/bin/env bash
# What our visualization plug-in costs: the player's CPU (per mille of one core, from
# /proc/PID/stat) over 20 s of playing the demo disc at real time on a virtual display (Xvfb),
# first without a visualization, then with vis_velora.dll drawing at its default size, and the
# X server's CPU over the same spans (the plug-in's drawing is partly the server's work).
# Leaves a picture of the plug-in's window in build/.../bench/visualization.png.
#   bench/visualization_cpu.sh [BUILD_DIR]     (default build/release)
source "$(dirname "$0")/player_session.sh" "$@"

# over_span PID...: CPU (per mille of one core) of each PID over $seconds.
over_span() {
  local before=() pid i=0
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  sleep "$seconds"
  for pid in "$@"; do
    echo -n "$((($(cpu_ticks "$pid") - before[i]) * 1000 / ticks / seconds)) "
    i=$((i + 1))
  done
  echo
}

# The session started the X server first.
xserver=${xs_pids[0]}
xs_settings_tips_off
xs_start_player "$build/velora"
wid=$(xs_main_window)
xs_wait_for 60 xs_labels_settled "$wid"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" 176400
read -r plain_player plain_server < <(over_span "$XS_PLAYER_PID" "$xserver")

xs_double_click "$wid" 105 68
vid=$(xs_window "Velora Visualization" 60)
sleep 2
read -r vis_player vis_server < <(over_span "$XS_PLAYER_PID" "$xserver")
mkdir -p "$build/bench"
import -window "$vid" "png:$build/bench/visualization.png"
kill "$XS_PLAYER_PID"

printf '%-36s %10s %10s %8s\n' "per mille of a core, playing" "plain" "drawing" ratio
printf '%-36s %10s %10s %8s\n' "player" "$plain_player" "$vis_player" \
  "$(ratio "$vis_player" "$plain_player")"
printf '%-36s %10s %10s %8s\n' "X server" "$plain_server" "$vis_server" \
  "$(ratio "$vis_server" "$plain_server")"
