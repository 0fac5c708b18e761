#!/usr/bin/env bash
# velora-engine with no device named plays through the desktop's sound server (a private
# PipeWire with pipewire-pulse): the stream names the player, its icon and the media role
# "music", and a whole track reaches the sink byte for byte, its last frame too.
#   engine_sound_server.sh VELORA_ENGINE IMAGE.cue TRACK
set -euo pipefail
engine=$1 cue=$2 track=$3
here=$(dirname "$0")
source "$here/support/sound_server.sh"
fail() {
  echo "FAIL: $*"
  sed 's/^/engine: /' "$SS_DIR/engine.out" 2>/dev/null || true
  exit 1
}
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
index() {
  awk -v want="$1" '$1 == "TRACK" {track = $2 + 0}
    $1 == "INDEX" && $2 == "01" && track == want {split($3, t, ":");
      print ((t[1] * 60 + t[2]) * 75 + t[3]) * 2352; exit}' "$cue"
}
start=$(index "$track") end=$(index $((track + 1)))

ss_start
mkdir -p "$SS_DIR/player-run" && chmod 700 "$SS_DIR/player-run"
env -u VELORA_AUDIO_DEVICE "${SS_PLAYER_ENV[@]}" XDG_RUNTIME_DIR="$SS_DIR/player-run" \
  XDG_CONFIG_HOME="$SS_DIR/config" VELORA_DISC_IMAGES="$cue" "$engine" --track "$track" \
  --mode program --program "$track" >"$SS_DIR/engine.out" 2>&1 &
engine_pid=$!
expected=("application.name=Velora" "application.icon_name=velora" "media.role=music"
  "application.id=org.example.velora")
# Read until they hold: a first listing may come before the stream is whole, or show a stream
# the engine closes again while it loads the disc.
named() {
  local property
  for property in "${expected[@]}"; do
    [ "$(ss_stream_property "${property%%=*}")" = "${property#*=}" ] || return 1
  done
}
if ! ss_wait_for 10 named; then
  for property in "${expected[@]}"; do
    echo "${property%%=*} = \"$(ss_stream_property "${property%%=*}")\""
  done
  fail "the player's stream is not listed with ${expected[*]}"
fi
ss_pactl list sink-inputs | grep -q ": s16le 2ch 44100Hz$" ||
  fail "the stream is not 16-bit stereo at 44.1 kHz"
running() { [ "$(ss_sink_state)" = RUNNING ]; }
ss_wait_for 5 running || fail "the sink is $(ss_sink_state) while playing"
wait "$engine_pid" || fail "the engine failed"
read -r from to < <(python3 "$here/support/disc_stretch.py" "$bin" "$SS_CAPTURE") ||
  fail "the capture is not the disc"
[ "$from" -le "$start" ] && [ "$to" -ge "$end" ] ||
  fail "the sink got bytes $from to $to of the disc, not track $track's $start to $end"
echo "PASS: track $track ($((end - start)) bytes) reached the sink byte for byte"
