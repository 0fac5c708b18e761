#!/usr/bin/env bash
# Velora against Audacious on the demo disc's CUE image, one after the other on one virtual
# display (Xvfb), both to a sound device that plays by the clock without a sound card
# (Velora's virtual device; SDL's dummy driver for Audacious): time from exec to the main
# window shown (Velora without the tip of the day), resident memory and CPU while playing at
# real time over 20 s (from /proc/PID/stat and status). Velora plays with the effects panel's
# effect check boxes ticked, as far as the panel has them. Needs `tools/install-deps --bench`.
#   bench/player_vs_audacious.sh [BUILD_DIR]     (default build/release)
source "$(dirname "$0")/player_session.sh" "$@"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# shown_after START NAME: milliseconds from START until a visible window's title matches NAME.
shown_after() {
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.02; done
  echo $(($(now_ms) - $1))
}
# playing PID: CPU (% of one core) and resident memory (kB) over $seconds of playing.
playing() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  echo "$(((after - before) * 1000 / ticks / seconds)) $(rss_kb "$1")"
}

# Velora.
xs_settings_tips_off
start=$(now_ms)
xs_start_player "$build/velora"
velora_start=$(shown_after "$start" '^VELORA$')
wid=$(xs_main_window)
xs_wait_for 60 xs_labels_settled "$wid"
xs_press "$wid" output
xs_wait_for 30 xs_window_at "$wid" $XS_PANEL_OFFSET
for effect in key echo vocal eq; do xs_press_panel "$wid" "$effect"; done
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" 176400
read -r velora_cpu velora_rss < <(playing "$XS_PLAYER_PID")
kill "$XS_PLAYER_PID"

# Audacious, with a configuration of its own: a first start without a window writes its
# plugin list, in which SDL's output becomes the one enabled output (SDL's dummy driver plays
# by the clock; ALSA would find no card).
export SDL_AUDIODRIVER=dummy
registry=$XDG_CONFIG_HOME/audacious/plugin-registry
# It writes the list when it ends (SIGTERM after 5 s).
timeout 5 audacious -H >"$XS_WORK/audacious-setup.out" 2>&1 || true
awk '/^[a-z]+ \// {output = ($1 == "output"); sdl = ($2 ~ /sdlout[.]so$/)}
  output && $1 == "enabled" {$2 = sdl ? 1 : 0} {print}' "$registry" >"$registry.new"
mv "$registry.new" "$registry"
start=$(now_ms)
audacious -V -Q -p "$cue" >"$XS_WORK/audacious.out" 2>&1 &
audacious_pid=$!
xs_pids+=("$audacious_pid")
audacious_start=$(shown_after "$start" 'Audacious')
sleep 2
read -r audacious_cpu audacious_rss < <(playing "$audacious_pid")
output=$(grep -o 'Trying to start [A-Za-z ]*Output\|[A-Za-z ]*Output failed to start' \
  "$XS_WORK/audacious.out" | tr '\n' ';' || true)
kill "$audacious_pid"

printf '%-34s %10s %10s %8s\n' "" Velora Audacious ratio
printf '%-34s %10s %10s %8s\n' "exec to main window shown (ms)" "$velora_start" "$audacious_start" \
  "$(ratio "$velora_start" "$audacious_start")"
printf '%-34s %10s %10s %8s\n' "resident memory playing (kB)" "$velora_rss" "$audacious_rss" \
  "$(ratio "$velora_rss" "$audacious_rss")"
printf '%-34s %10s %10s %8s\n' "CPU playing, per mille of a core" "$velora_cpu" "$audacious_cpu" \
  "$(ratio "$velora_cpu" "$audacious_cpu")"
echo "Audacious's output: $output"
