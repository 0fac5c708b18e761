# Sourced first by the tests of the media controls: the whole test runs again inside a session
# bus of its own (which ends with it); its address in $bus, since the X session leaves the bus
# out. ctl runs playerctl on the player; is COMMAND... VALUE: playerctl COMMAND prints VALUE (for
# waits).
#   source "$(dirname "$0")/private_bus.sh" "$@"
for tool in dbus-run-session playerctl; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: no $tool"
    exit 77
  fi
done
if [ -z "${VELORA_MPRIS_BUS:-}" ]; then
  VELORA_MPRIS_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
bus=$DBUS_SESSION_BUS_ADDRESS

ctl() { playerctl -p velora "$@" 2>/dev/null; }
is() { [ "$(ctl "${@:1:$#-1}")" = "${!#}" ]; }
