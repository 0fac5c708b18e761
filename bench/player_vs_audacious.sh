#!/usr/bin/env bash
# Velora against the floor (an empty Qt 6 window) and against Audacious, on the demo disc's
# CUE image as an audio CD, on one virtual display (Xvfb), to sound devices that play by the
# clock without a sound card (Velora's virtual device; SDL's dummy driver for Audacious):
# - start-up, from exec to the main window mapped, and for Velora to the disc shown (the
#   labels show the disc's length and track count), in alternating runs, medians;
# - CPU and resident memory while playing track 1 at real time over 20 s (from /proc).
# Audacious reads the image through its CD plug-in (cdaudio-ng with the CUE sheet as its
# device, cdda://), as a CD, never as a file; before the timings it writes track 1 through its
# file writer, and the script checks that this is the image's track 1 bit for bit. Neither
# plays any effect. Needs `tools/install-deps --bench`.
#   bench/player_vs_audacious.sh [BUILD_DIR [RUNS]]     (default build/release, 7 runs)
source "$(dirname "$0")/player_session.sh" "$@"
runs=${2:-7}
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")

now_ms() { echo $(($(date +%s%N) / 1000000)); }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
# mapped_after START NAME: milliseconds from START until a window named NAME is mapped.
mapped_after() {
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.005; done
  echo $(($(now_ms) - $1))
}
# playing PID: CPU (per mille of one core) and resident memory (kB) over $seconds of playing.
playing() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  echo "$(((after - before) * 1000 / ticks / seconds)) $(rss_kb "$1")"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
end() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# Audacious's configuration of its own: a first start without a window writes its plug-in
# list; in it one output is enabled (the file writer for the check, SDL's, whose dummy driver
# plays by the clock, for the rest) and no effect.
export SDL_AUDIODRIVER=dummy
registry=$XDG_CONFIG_HOME/audacious/plugin-registry
timeout 5 audacious -H >"$XS_WORK/audacious-setup.out" 2>&1 || true
# only_output NAME: NAME.so the one output enabled, every effect off.
only_output() {
  awk -v want="/$1[.]so\$" '/^[a-z]+ \// {kind = $1; match_ = ($2 ~ want)}
    (kind == "output" || kind == "effect") && $1 == "enabled" {$2 = (kind == "output" && match_) ? 1 : 0}
    {print}' "$registry" >"$registry.new"
  mv "$registry.new" "$registry"
}
mkdir -p "$XS_WORK/written"
cat >"$XDG_CONFIG_HOME/audacious/config" <<CONF
[CDDA]
device=$cue
use_cddb=FALSE
use_cdtext=FALSE

[audacious]
output_bit_depth=16
soft_clipping=FALSE
enable_replay_gain=FALSE

[filewriter]
fileext=0
file_path=file://$XS_WORK/written
filenamefromtags=FALSE
use_suffix=FALSE
save_original=FALSE
CONF
only_output filewriter
timeout 60 audacious -H -q -p 'cdda://?1' >"$XS_WORK/audacious-check.out" 2>&1 || true
written=$(ls "$XS_WORK"/written/*.wav 2>/dev/null | head -n1)
track1=$(awk '$1 == "INDEX" && $2 == "01" {n++} n == 2 && $1 == "INDEX" && $2 == "01" {split($3, t, ":");
  print ((t[1] * 60 + t[2]) * 75 + t[3]) * 2352; exit}' "$cue")
if [ -n "$written" ] && [ $(($(xs_size "$written") - 44)) -eq "$track1" ] &&
  cmp -s <(tail -c +45 "$written") <(head -c "$track1" "$bin"); then
  check="Audacious played track 1 of the image bit for bit ($track1 bytes)"
else
  check="Audacious did NOT play track 1 of the image as it is: the figures compare unlike work"
fi
only_output sdlout

# Start-up, alternating: the floor, Velora, Audacious.
xs_settings_tips_off
: >"$XS_WORK/floor" && : >"$XS_WORK/velora" && : >"$XS_WORK/disc" && : >"$XS_WORK/audacious"
disc_labels=
for ((run = 0; run <= runs; run++)); do
  start=$(now_ms)
  "$build/bench/velora-empty-window" >/dev/null 2>&1 &
  pid=$!
  floor=$(mapped_after "$start" '^empty$')
  end "$pid"

  start=$(now_ms)
  xs_start_player "$build/velora"
  mapped=$(mapped_after "$start" '^VELORA$')
  wid=$(xs_main_window)
  if [ -z "$disc_labels" ]; then
    # The first run (not counted) learns what the labels show with the disc loaded.
    xs_wait_for 60 xs_labels_settled "$wid"
    disc_labels=$XS_WORK/disc-labels.png
    cp "$XS_WORK/labels-settled.png" "$disc_labels"
  else
    until xs_labels "$wid" "$XS_WORK/labels-now.png" && xs_same_image "$XS_WORK/labels-now.png" "$disc_labels"; do :; done
  fi
  disc=$(($(now_ms) - start))
  end "$XS_PLAYER_PID"

  start=$(now_ms)
  audacious -Q >"$XS_WORK/audacious.out" 2>&1 &
  pid=$!
  audacious=$(mapped_after "$start" 'Audacious')
  end "$pid"
  # The first round warms the caches and is not counted.
  [ "$run" -eq 0 ] && continue
  echo "$floor" >>"$XS_WORK/floor"
  echo "$mapped" >>"$XS_WORK/velora"
  echo "$disc" >>"$XS_WORK/disc"
  echo "$audacious" >>"$XS_WORK/audacious"
done
floor=$(median <"$XS_WORK/floor")
velora_mapped=$(median <"$XS_WORK/velora")
velora_disc=$(median <"$XS_WORK/disc")
audacious_mapped=$(median <"$XS_WORK/audacious")

# Playing track 1, no effects.
xs_start_player "$build/velora"
wid=$(xs_main_window)
xs_wait_for 60 xs_labels_settled "$wid"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" 176400
read -r velora_cpu velora_rss < <(playing "$XS_PLAYER_PID")
end "$XS_PLAYER_PID"

audacious -Q -p 'cdda://?1' >"$XS_WORK/audacious.out" 2>&1 &
pid=$!
xs_pids+=("$pid")
mapped_after "$(now_ms)" 'Audacious' >/dev/null
# Past the CD plug-in's start (it checks the drive and reads the table of contents).
xs_wait_for 30 grep -q 'Verifying drive can read CDDA' "$XS_WORK/audacious.out" || true
read -r audacious_cpu audacious_rss < <(playing "$pid")
end "$pid"

echo "$check"
echo "start-up: medians of $runs alternating runs (ms); memory and CPU over $seconds s of track 1"
printf '%-36s %9s %9s %9s %11s %11s\n' "" floor Velora Audacious "Velora/flr" "Velora/Aud"
printf '%-36s %9s %9s %9s %11s %11s\n' "exec to main window mapped (ms)" "$floor" "$velora_mapped" \
  "$audacious_mapped" "$(ratio "$velora_mapped" "$floor")" "$(ratio "$velora_mapped" "$audacious_mapped")"
printf '%-36s %9s %9s %9s %11s %11s\n' "exec to disc shown (ms)" "" "$velora_disc" "" \
  "$(ratio "$velora_disc" "$floor")" ""
printf '%-36s %9s %9s %9s %11s %11s\n' "resident memory playing (kB)" "" "$velora_rss" \
  "$audacious_rss" "" "$(ratio "$velora_rss" "$audacious_rss")"
printf '%-36s %9s %9s %9s %11s %11s\n' "CPU playing, per mille of a core" "" "$velora_cpu" \
  "$audacious_cpu" "" "$(ratio "$velora_cpu" "$audacious_cpu")"
