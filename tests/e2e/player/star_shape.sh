#!/usr/bin/env bash
# The main window is the star of its picture: inside its box every pixel outside the star (less
# than half opaque in the picture) shows the backdrop behind the window, and no pixel inside
# does. Given the pictures the build drew at 1.5x and 2x, the same at those device pixel ratios
# (QT_SCALE_FACTOR) against the picture of the ratio: the edge follows the screen's pixels, not
# the 1x outline scaled up.
#   star_shape.sh VELORA IMAGE.cue [SCALED_PICTURES]
source "$(dirname "$0")/xsession.sh" "$@"
scaled=${3:-}
ratios=(1)
[ -n "$scaled" ] && ratios+=(1.5 2)
xs_start
for ratio in "${ratios[@]}"; do
  star=$(dirname "$0")/../../../resources/images/star.png
  [ "$ratio" != 1 ] && star=$scaled/star@${ratio}x.png
  xs_settings_tips_off
  xs_start_player env QT_SCALE_FACTOR="$ratio" "$velora"
  wid=$(xs_main_window) || fail "no VELORA window at $ratio"
  xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle at $ratio"
  expected=$(identify -format '%wx%h' "$star")
  size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  [ "$size" = "$expected" ] || fail "at $ratio the window is $size, not $expected"
  xs_crop "$wid" 0 0 "${expected%x*}" "${expected#*x}" "$XS_WORK/window.png"
  # White where the backdrop shows through, black elsewhere (white of the window's own pixels
  # first turns black); the star picture gives the same from its alpha.
  convert "$XS_WORK/window.png" -fill black -opaque white -fill white -opaque "$XS_BACKDROP_COLOUR" \
    -fill black +opaque white "$XS_WORK/through.png"
  convert "$star" -alpha extract -threshold 50% -negate "$XS_WORK/outside.png"
  differ=$(compare -metric AE "$XS_WORK/through.png" "$XS_WORK/outside.png" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "at $ratio $differ pixels of the window box differ from the star's outline"
  kill -TERM "$XS_PLAYER_PID"
  xs_wait_for 30 xs_player_ended || fail "the player did not end at $ratio"
done
echo "PASS: outside the star the backdrop, inside it the window, at ratios ${ratios[*]}"
