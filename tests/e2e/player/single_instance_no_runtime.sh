#!/usr/bin/env bash
# A session whose runtime folder is gone (XDG_RUNTIME_DIR names a folder that does not exist):
# the second start still finds the first copy, ends with status 0 and shows no window, and the
# first copy runs on.
#   single_instance_no_runtime.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
# The fallback folder lives in $TMPDIR: a folder of the test's own keeps it apart from others.
export XDG_RUNTIME_DIR=$XS_WORK/gone TMPDIR=$XS_WORK/tmp
mkdir "$TMPDIR"
start_stopped
[ -e "$TMPDIR/velora-$(id -u)/Velora" ] || fail "the first copy took no lock in the fallback folder"
status=0
timeout 20 "$velora" >"$XS_WORK/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status: $(cat "$XS_WORK/second.out")"
count=$(xdotool search --onlyvisible --name '^VELORA$' | wc -l)
[ "$count" -eq 1 ] || fail "$count VELORA windows"
kill -0 "$XS_PLAYER_PID" || fail "the first copy ended"
echo "PASS: without a runtime folder the second start found the first copy"
