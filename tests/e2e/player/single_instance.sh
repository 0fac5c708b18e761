#!/usr/bin/env bash
# A second start while the player runs ends at once with status 0, says nothing and shows no
# window; the first copy runs on.
#   single_instance.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
status=0
out=$(timeout 60 "$velora" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
[ -z "$out" ] || fail "the second start said: $out"
count=$(xdotool search --onlyvisible --name '^VELORA$' | wc -l)
[ "$count" -eq 1 ] || fail "$count VELORA windows"
kill -0 "$XS_PLAYER_PID" || fail "the first copy ended"
echo "PASS: the second start ended silently"
