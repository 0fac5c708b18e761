#!/usr/bin/env bash
# The notification-area icon under a StatusNotifierItem host (a desktop panel of today, played
# by tests/e2e/support/status_notifier_host.py on a session bus of the test's own): the player
# registers its icon with the host and gives it the star's menu, which the host shows at the
# icon; a click on the icon brings the hidden star back, and Exit chosen in the host's menu
# ends the player.
#   status_notifier.sh VELORA IMAGE.cue
source "$(dirname "$0")/private_bus.sh" "$@"
source "$(dirname "$0")/xsession.sh" "$@"
host=$(dirname "$0")/../support/status_notifier_host.py
if ! /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
  echo "SKIP: no python3-dbus or python3-gi"
  exit 77
fi
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus
sni() { /usr/bin/python3 "$host" "$@"; }
sni host "$XS_WORK/items" 2>"$XS_WORK/host.err" &
xs_pids+=($!)
watching() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null |
    grep -q true
}
xs_wait_for 30 watching || fail "the stand-in host did not start: $(cat "$XS_WORK/host.err")"
start_stopped
xs_wait_for 30 test -s "$XS_WORK/items" || fail "the player registered no icon with the host"
read -r service path <"$XS_WORK/items"
menu=$(sni menu "$service" "$path") || fail "the icon gives the host no menu"
for entry in "Option..." "Rip disc..." "About..." "Exit"; do
  grep -qx "[0-9]* $entry" <<<"$menu" || fail "the host's menu lacks \"$entry\": $menu"
done
xs_press "$wid" minimize
hidden() { ! xs_mapped "$wid"; }
xs_wait_for 30 hidden || fail "the minimise button did not hide the star"
sni activate "$service" "$path" || fail "the icon took no click"
xs_wait_for 30 xs_mapped "$wid" || fail "a click on the icon did not bring the star back"
sni click "$service" "$path" Exit || fail "Exit could not be chosen"
xs_wait_for 30 xs_player_ended || fail "Exit chosen in the host's menu did not end the player"
[ "$XS_PLAYER_STATUS" -eq 0 ] || fail "the player ended with status $XS_PLAYER_STATUS"
echo "PASS: the host shows the star's menu at the icon; the icon's click and Exit act"
