#!/usr/bin/env bash
# The player reads its pictures as the PNGs they are: once its windows are up, no image plug-in
# is loaded (Qt, left to guess what a picture is, loads every one installed, the SVG one with Qt
# SVG behind it: a fifth of the start).
#   no_image_plug_ins.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
xs_start
start_stopped
plug_ins=$(grep -o '/[^ ]*/imageformats/[^ ]*' "/proc/$XS_PLAYER_PID/maps" | sort -u || true)
[ -z "$plug_ins" ] || fail "image plug-ins loaded at start: $(echo $plug_ins)"
echo "PASS: no image plug-in loaded at start"
