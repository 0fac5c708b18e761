#!/usr/bin/env bash
# The star at device pixel ratios 1, 1.5 and 2 (QT_SCALE_FACTOR) under sway, natively: its box
# is that many times the size, and the screenshot shows the star drawn at that ratio, its edge
# at the screen's pixels: every pixel the picture of that ratio covers whole is the star's,
# every pixel it leaves clear is the desktop's (a 1x star scaled up covers pixels the sharper
# picture leaves clear); and a click on its output button opens the effects panel beside it.
#   scale.sh VELORA IMAGE.cue PICTURES SCALED_PICTURES
# PICTURES: the committed 1x pictures; SCALED_PICTURES: the ones the build drew at 1.5, 2, 3.
# Room for the surface at ratio 2 (1250 x 420).
export SW_SCREEN=1400x800
source "$(dirname "$0")/sway_session.sh" "$1" "$2"
pictures=$3 scaled=$4
sw_start
sw_tips_off
for ratio in 1 1.5 2; do
  picture=$pictures/star.png
  [ "$ratio" != 1 ] && picture=$scaled/star@${ratio}x.png
  sw_player wayland QT_SCALE_FACTOR="$ratio"
  sw_wait_for 30 sw_rect >/dev/null || fail "the star did not open at $ratio"
  # The surface holds the star and, at +220, +42, room for a side window: 625 x 210.
  size=$(awk -v r="$ratio" 'BEGIN {printf "%d %d", 625 * r + 0.5, 210 * r + 0.5}')
  read -r _ _ w h < <(sw_rect)
  [ "$w $h" = "$size" ] || fail "at $ratio the star's box is $w x $h, not $size"
  sw_wait_for 10 sw_shown "$picture" 0 0 || fail "at $ratio the star is not drawn at the screen's pixels"
  # The star takes clicks all over at every ratio: Output option opens the panel beside it.
  panel=$pictures/panel.png
  [ "$ratio" != 1 ] && panel=$scaled/panel@${ratio}x.png
  read -r x y _ < <(sw_rect)
  sw_click $(awk -v x="$x" -v y="$y" -v r="$ratio" 'BEGIN {printf "%d %d", x + 146 * r, y + 61 * r}')
  sw_wait_for 10 sw_shown "$panel" 220 42 "$ratio" || fail "at $ratio the output button took no click"
  sw_shot "$SW_WORK/star-$ratio.png"
  sw_end_player
done
echo "PASS: the star drawn at ratios 1, 1.5 and 2"
