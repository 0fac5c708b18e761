#!/usr/bin/env bash
# The main window is the star of its picture: inside its 210x210 box every pixel outside the
# star (less than half opaque in the picture) shows the backdrop behind the window, and no
# pixel inside does.
#   star_shape.sh VELORA IMAGE.cue
source "$(dirname "$0")/xsession.sh" "$@"
star=$(dirname "$0")/../../../resources/images/star.png
xs_start
start_stopped
size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = 210x210 ] || fail "the window is $size"
xs_crop "$wid" 0 0 210 210 "$XS_WORK/window.png"
# White where the backdrop shows through, black elsewhere (white of the window's own pixels
# first turns black); the star picture gives the same from its alpha.
convert "$XS_WORK/window.png" -fill black -opaque white -fill white -opaque "$XS_BACKDROP_COLOUR" \
  -fill black +opaque white "$XS_WORK/through.png"
convert "$star" -alpha extract -threshold 50% -negate "$XS_WORK/outside.png"
differ=$(compare -metric AE "$XS_WORK/through.png" "$XS_WORK/outside.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "$differ pixels of the window box differ from the star's outline"
echo "PASS: outside the star the backdrop, inside it the window"
