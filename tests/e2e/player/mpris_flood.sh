#!/usr/bin/env bash
# 6000 MPRIS Next calls sent at once while the player plays: every call is answered in the
# order sent, or refused as too many waiting, none is left unanswered, and the player is still
# running and answering afterwards (playerctl reads its status).
#   mpris_flood.sh VELORA IMAGE.cue FLOOD
source "$(dirname "$0")/private_bus.sh" "$@"
flood=$3
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
export DBUS_SESSION_BUS_ADDRESS=$bus

start_stopped
xs_wait_for 60 is status Stopped || fail "no velora on the bus: $(playerctl -l 2>&1)"
xs_press "$wid" play
xs_wait_for 60 xs_at_least "$XS_CAPTURE" $((4 * block)) || fail "play played nothing"

result=$("$flood" 6000 Next) || fail "the flood: $result"
echo "$result"
kill -0 "$XS_PLAYER_PID" 2>/dev/null || fail "the player ended during the flood"
xs_wait_for 30 is status Playing || fail "the player does not answer after the flood"
ctl stop
xs_wait_for 30 is status Stopped || fail "stop after the flood did not stop"
echo "PASS: 6000 calls at once answered in order or refused; the player goes on answering"
