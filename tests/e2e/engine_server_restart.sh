#!/usr/bin/env bash
# The sound server killed while velora-engine plays through it and started again 2 s later:
# the engine says once that the sound stopped and that it plays on, the capture resumes within
# 5 s of the restart, and the sound after the gap continues the disc where the sound before it
# stopped: no frame lost (a few repeated at most). DEVICE is VELORA_AUDIO_DEVICE: empty for the
# automatic choice (the server's own API), alsa:default for ALSA through pipewire-alsa.
#   engine_server_restart.sh VELORA_ENGINE IMAGE.cue [DEVICE]
set -euo pipefail
engine=$1 cue=$2 device=${3:-}
here=$(dirname "$0")
source "$here/support/sound_server.sh"
fail() {
  echo "FAIL: $*"
  sed 's/^/engine: /' "$SS_DIR/engine.out" 2>/dev/null || true
  exit 1
}
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
second=176400

ss_start
mkdir -p "$SS_DIR/player-run" && chmod 700 "$SS_DIR/player-run"
env "${SS_PLAYER_ENV[@]}" XDG_RUNTIME_DIR="$SS_DIR/player-run" XDG_CONFIG_HOME="$SS_DIR/config" \
  VELORA_DISC_IMAGES="$cue" VELORA_AUDIO_DEVICE="$device" "$engine" --track 1 \
  >"$SS_DIR/engine.out" 2>&1 &
engine_pid=$!

sound_bytes() { tr -d '\0' <"$1" | wc -c; }
has_sound() { [ "$(sound_bytes "$1")" -ge "$2" ]; }
ss_wait_for 15 has_sound "$SS_CAPTURE" $((2 * second)) || fail "no sound reached the sink"
first=$SS_CAPTURE

ss_kill
told() { grep -q "plays on by itself" "$SS_DIR/engine.out"; }
ss_wait_for 10 told || fail "the engine did not say that the sound stopped"
# The outage the user sees: the server is back after 2 s.
sleep 2
ss_restart
restarted=$(date +%s%N)
ss_wait_for 5 has_sound "$SS_CAPTURE" 4 || fail "no sound within 5 s of the restart"
echo "restart to sound: $((($(date +%s%N) - restarted) / 1000000)) ms"
ss_wait_for 10 has_sound "$SS_CAPTURE" $((2 * second)) || fail "the sound stopped again"
kill -TERM "$engine_pid"
status=0
wait "$engine_pid" || status=$?
[ "$status" -eq 143 ] || fail "the engine ended with status $status, not 143"
[ "$(grep -c "plays on by itself" "$SS_DIR/engine.out")" -eq 1 ] || fail "not told exactly once"

read -r a0 a1 < <(python3 "$here/support/disc_stretch.py" "$bin" "$first") || fail "before the gap"
read -r b0 b1 < <(python3 "$here/support/disc_stretch.py" "$bin" "$SS_CAPTURE") || fail "after the gap"
[ "$a0" -eq 0 ] || fail "the sound before the gap starts at byte $a0 of the disc, not 0"
[ "$b0" -le "$a1" ] || fail "frames lost: the sound stopped at byte $a1, went on at $b0"
[ $((a1 - b0)) -le "$second" ] || fail "the sound went on at byte $b0, long before $a1"
echo "PASS: the sound stopped at byte $a1 of the disc and went on at byte $b0" \
  "($(((a1 - b0) / 4)) frames heard twice), to byte $b1"
