# Sourced by the end-to-end tests of the sound server's output: a private PipeWire (pipewire,
# wireplumber, pipewire-pulse) on a session bus of its own in a private runtime folder, with a
# null sink at 44.1 kHz 16-bit stereo whose monitor is captured with parec. Everything started
# here ends with the shell (ss_cleanup, on EXIT; callers that trap EXIT themselves call it).
# The server keeps its own environment (ss_env); the caller's is left as it was.
#
# The player reaches the server only through a gate: PULSE_SERVER and PIPEWIRE_REMOTE name
# links in a folder of their own, made once the capture runs, so no sound reaches the sink
# before it is captured, also after a restart. Every wait is bounded.
#
#   source tests/e2e/support/sound_server.sh
#   ss_start                       the server, the sink, capture into $SS_DIR/capture-1.raw
#   ss_kill; ss_restart            the server gone, and back with the capture in capture-2.raw
#   ss_sink_state                  RUNNING, IDLE or SUSPENDED
#   ss_stream_property NAME        a property of the player's stream, as the server lists it
ss_pids=()
ss_server_pids=()
SS_SINK=velora_test_sink
SS_DIR=$(mktemp -d)
ss_captures=0
SS_BUS=

ss_wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

ss_stop_server() {
  local pid
  for pid in "${ss_server_pids[@]:-}"; do
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in "${ss_server_pids[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  ss_server_pids=()
}

ss_cleanup() {
  local i
  ss_stop_server
  for ((i = ${#ss_pids[@]} - 1; i >= 0; i--)); do kill "${ss_pids[i]}" 2>/dev/null || true; done
  for ((i = ${#ss_pids[@]} - 1; i >= 0; i--)); do wait "${ss_pids[i]}" 2>/dev/null || true; done
  ss_pids=()
  rm -rf "$SS_DIR"
}
trap ss_cleanup EXIT

ss_skip() {
  echo "SKIP: $*"
  [ -f "$SS_DIR/server.log" ] && sed 's/^/server: /' "$SS_DIR/server.log" | tail -n 20
  exit 77
}

# ss_env COMMAND...: COMMAND in the server's environment (its runtime folder and bus), which
# the caller's own (a player's session) need not share.
ss_env() {
  env -u PULSE_SERVER -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR XDG_RUNTIME_DIR="$SS_DIR/run" \
    XDG_CONFIG_HOME="$SS_DIR/config" XDG_STATE_HOME="$SS_DIR/state" \
    DBUS_SESSION_BUS_ADDRESS="$SS_BUS" "$@"
}
ss_pactl() { ss_env pactl "$@"; }
# ss_spawn OUT COMMAND...: COMMAND in the background in the server's environment, output to
# OUT; its process id (env's, which becomes COMMAND) kept for ss_stop_server.
ss_spawn() {
  local out=$1
  shift
  env -u PULSE_SERVER -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR XDG_RUNTIME_DIR="$SS_DIR/run" \
    XDG_CONFIG_HOME="$SS_DIR/config" XDG_STATE_HOME="$SS_DIR/state" \
    DBUS_SESSION_BUS_ADDRESS="$SS_BUS" "$@" >>"$out" 2>>"$SS_DIR/server.log" &
  ss_server_pids+=($!)
}
ss_answers() { ss_pactl info >/dev/null 2>&1; }
ss_has_sink() { ss_pactl list sinks short 2>/dev/null | grep -q "$SS_SINK"; }
ss_load_sink() {
  ss_has_sink && return 0
  ss_pactl load-module module-null-sink sink_name="$SS_SINK" rate=44100 format=s16le channels=2 \
    >/dev/null 2>&1
  ss_has_sink
}
ss_set_default_sink() { ss_pactl set-default-sink "$SS_SINK" >/dev/null 2>&1; }
ss_capturing() { ss_pactl list source-outputs short 2>/dev/null | grep -q .; }

# The server's three processes, the null sink as the default, and a capture of its monitor.
ss_launch() {
  local program
  ss_server_pids=()
  # Made here: pactl (waited with below) and pipewire-pulse would race to make it, and the
  # server gives up when it loses.
  mkdir -p -m 700 "$SS_DIR/run/pulse"
  # A killed server leaves its socket behind, which would pass for the new one's before it
  # listens: the session manager would connect to nothing and give up.
  rm -f "$SS_DIR/run/pipewire-0" "$SS_DIR/run/pipewire-0.lock"
  for program in pipewire wireplumber pipewire-pulse; do
    ss_spawn "$SS_DIR/server.out" "$program"
    [ "$program" = pipewire ] && { ss_wait_for 10 test -S "$SS_DIR/run/pipewire-0" || return 1; }
  done
  ss_wait_for 10 ss_answers || return 1
  # Just after start, the server may refuse the module ("Not supported") for a moment.
  ss_wait_for 10 ss_load_sink || return 1
  # Refused ("Not supported") until the session manager has the default-device metadata up.
  ss_wait_for 10 ss_set_default_sink || return 1
  ss_captures=$((ss_captures + 1))
  SS_CAPTURE=$SS_DIR/capture-$ss_captures.raw
  ss_spawn "$SS_CAPTURE" parec -d "$SS_SINK.monitor" --rate=44100 --format=s16le --channels=2 \
    --raw --latency-msec=20
  ss_wait_for 10 ss_capturing || return 1
  ln -sfn "$SS_DIR/run/pipewire-0" "$SS_DIR/gate/pipewire-0"
  ln -sfn "$SS_DIR/run/pulse/native" "$SS_DIR/gate/native"
}

ss_start() {
  command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
    command -v wireplumber >/dev/null && command -v parec >/dev/null ||
    ss_skip "PipeWire, WirePlumber, pipewire-pulse or parec is missing"
  mkdir -p "$SS_DIR/run" "$SS_DIR/config" "$SS_DIR/state" "$SS_DIR/gate"
  chmod 700 "$SS_DIR/run"
  # The graph runs at the disc's rate: at PipeWire's usual 48 kHz the null sink's 44.1 kHz would
  # be resampled on the way in and out, and the capture would not be the player's bytes.
  mkdir -p "$SS_DIR/config/pipewire/pipewire.conf.d"
  echo 'context.properties = { default.clock.rate = 44100 default.clock.allowed-rates = [ 44100 ] }' \
    >"$SS_DIR/config/pipewire/pipewire.conf.d/velora-test.conf"
  dbus-daemon --session --nofork --print-address=3 3>"$SS_DIR/bus" >/dev/null 2>&1 &
  ss_pids+=($!)
  ss_wait_for 10 grep -qs . "$SS_DIR/bus" || ss_skip "no session bus"
  SS_BUS=$(head -n1 "$SS_DIR/bus")
  ss_launch || ss_skip "the sound server did not start"
  # What the player is given: the gate, not the server's own sockets.
  SS_PLAYER_ENV=(PULSE_SERVER="unix:$SS_DIR/gate/native" PIPEWIRE_REMOTE="$SS_DIR/gate/pipewire-0")
}

# The server killed at once, as a crash kills it; the gate closed.
ss_kill() {
  rm -f "$SS_DIR/gate/pipewire-0" "$SS_DIR/gate/native"
  ss_stop_server
}

# On a loaded machine a restarted session manager now and then never brings the default-device
# metadata up; a second start of the server is what a user would try, and it serves.
ss_restart() {
  local try
  for try in 1 2 3; do
    ss_launch && return 0
    sed 's/^/server: /' "$SS_DIR/server.log" | tail -n 5
    ss_stop_server
  done
  echo "FAIL: the sound server did not start again"
  exit 1
}

ss_sink_state() {
  ss_pactl list sinks short 2>/dev/null | awk -v sink="$SS_SINK" '$2 == sink {print $NF}'
}

# ss_stream_property NAME: the value of NAME in the player's sink input ("Velora").
ss_stream_property() {
  ss_pactl list sink-inputs 2>/dev/null | sed -n "s/^[[:space:]]*$1 = \"\(.*\)\"$/\1/p" | head -n1
}

# ss_size FILE: its size in bytes.
ss_size() { stat -c %s "$1"; }
