#!/usr/bin/env bash
# The output through the desktop's sound server (a private PipeWire with pipewire-pulse and
# pipewire-alsa, as tests/e2e/support/sound_server.sh starts it) against ALSA's "default" PCM
# through pipewire-alsa, side by side in one run:
#   1. under load: velora-engine plays 20 s of the demo disc while a busy loop runs on each of
#      two cores, which the engine and the server share with it; gaps (silence the sink played
#      inside the disc's sound) and the longest of them, at the sink's monitor;
#   2. the player under Xvfb: the time from the click on Play to the first sound at the sink,
#      and from the click on Stop to the last.
#   bench/sound_server.sh [BUILD]        (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
engine=$build/tools/engine/velora-engine velora=$build/velora cue=$build/demo/velora-demo.cue
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
source "$root/tests/e2e/support/sound_server.sh"
ss_start
mkdir -p "$SS_DIR/player-run" && chmod 700 "$SS_DIR/player-run"
load_pids=()
stop_load() {
  local pid
  for pid in "${load_pids[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]:-}"; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  load_pids=()
}
trap 'stop_load; ss_cleanup' EXIT

# The server's processes on the two loaded cores.
for pid in "${ss_server_pids[@]}"; do taskset -a -p -c 0,1 "$pid" >/dev/null; done

# under_load NAME DEVICE: one loaded run; its figures.
under_load() {
  local from
  from=$(ss_size "$SS_CAPTURE")
  for core in 0 1; do
    taskset -c "$core" sh -c 'while :; do :; done' &
    load_pids+=($!)
  done
  env "${SS_PLAYER_ENV[@]}" XDG_RUNTIME_DIR="$SS_DIR/player-run" XDG_CONFIG_HOME="$SS_DIR/config" \
    VELORA_DISC_IMAGES="$cue" VELORA_AUDIO_DEVICE="$2" taskset -c 0,1 "$engine" --track 1 \
    --seconds 20 >/dev/null 2>&1
  stop_load
  # The stream has gone; what the sink plays from now on is silence.
  tail -c +$((from + 1)) "$SS_CAPTURE" >"$SS_DIR/run.raw"
  printf '%-28s %s\n' "$1" "$(python3 "$root/bench/sink_gaps.py" "$bin" "$SS_DIR/run.raw")"
}

echo "Under load (a busy loop on each of cores 0 and 1, shared with the engine and the server):"
for round in ${VELORA_BENCH_ROUNDS:-1 2}; do
  under_load "server (libpulse), run $round" ""
  under_load "ALSA via pipewire-alsa, run $round" alsa:default
done

echo "Click to sound and Stop to silence, the player under Xvfb:"
source "$root/tools/xvfb-session"
xs_start
trap 'stop_load; xs_cleanup; ss_cleanup' EXIT
unset VELORA_AUDIO_CAPTURE
export VELORA_DISC_IMAGES=$cue
clicks() {
  local label=$1 from sound silence pressed wid watch
  export VELORA_AUDIO_DEVICE=$2 "${SS_PLAYER_ENV[@]}"
  xs_settings_tips_off
  xs_start_player "$velora"
  wid=$(xs_main_window)
  xs_wait_for 60 xs_labels_settled "$wid"
  for round in 1 2 3; do
    from=$(ss_size "$SS_CAPTURE")
    python3 "$root/bench/sink_watch.py" sound "$SS_CAPTURE" "$from" >"$SS_DIR/sound" &
    watch=$!
    sleep 0.2
    pressed=$(date +%s%N)
    xs_press "$wid" play
    wait "$watch"
    sound=$(($(cat "$SS_DIR/sound") - pressed))
    sleep 2
    from=$(ss_size "$SS_CAPTURE")
    python3 "$root/bench/sink_watch.py" silence "$SS_CAPTURE" "$from" >"$SS_DIR/silence" &
    watch=$!
    pressed=$(date +%s%N)
    xs_press "$wid" play
    wait "$watch"
    silence=$(($(cat "$SS_DIR/silence") - pressed))
    printf '%-28s click to sound %4d ms, Stop to silence %4d ms\n' "$label, run $round" \
      $((sound / 1000000)) $((silence / 1000000))
    sleep 1
  done
  xs_menu_exit "$wid"
  xs_wait_for 60 xs_player_ended
}
clicks "server (libpulse)" ""
clicks "ALSA via pipewire-alsa" alsa:default
