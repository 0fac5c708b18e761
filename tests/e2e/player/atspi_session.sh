# Sourced by the tests that drive the player as a screen reader's user: the whole test runs
# again inside a session bus of its own with the accessibility bus on it, Qt's accessibility
# switched on, and the X session of xsession.sh; the player started stopped on the demo disc,
# its main window in $wid, with an xdg-open that writes what it is asked to open into
# $XS_WORK/opened. atspi runs tests/e2e/player/atspi.py (pyatspi).
#   source "$(dirname "$0")/atspi_session.sh" "$@"
launcher=/usr/libexec/at-spi-bus-launcher
if ! command -v dbus-run-session >/dev/null || [ ! -x "$launcher" ] ||
  ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: no dbus-run-session, at-spi2-core or python3-pyatspi"
  exit 77
fi
if [ -z "${VELORA_ATSPI_BUS:-}" ]; then
  VELORA_ATSPI_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
bus=$DBUS_SESSION_BUS_ADDRESS
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh" "$@"
xs_start
# The session leaves the bus out (the tray takes X11); the screen reader's bus is on it.
export DBUS_SESSION_BUS_ADDRESS=$bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$launcher" --launch-immediately >"$XS_WORK/atspi.log" 2>&1 &
xs_pids+=($!)
atspi_py=$(dirname "${BASH_SOURCE[0]}")/atspi.py
atspi() { /usr/bin/python3 "$atspi_py" "$@"; }
# atspi_is VALUE ARGS...: atspi ARGS prints VALUE (for waits).
atspi_is() { [ "$(atspi "${@:2}" 2>/dev/null)" = "$1" ]; }
mkdir "$XS_WORK/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$XS_WORK/opened" >"$XS_WORK/bin/xdg-open"
chmod +x "$XS_WORK/bin/xdg-open"
export PATH=$XS_WORK/bin:$PATH
start_stopped
xs_wait_for 30 atspi tree VELORA >/dev/null 2>&1 || fail "the player is not on the accessibility bus"
