# Sourced by the player's end-to-end tests: the X session of tools/xvfb-session, the test's
# arguments, and checks of what the virtual sound device played against the disc image.
#   source "$(dirname "$0")/xsession.sh" "$@"      # arguments: VELORA IMAGE.cue
set -euo pipefail
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: no Xvfb"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/xvfb-session"
velora=$1 cue=$2
export VELORA_DISC_IMAGES=$cue
bin=$(dirname "$cue")/$(sed -n 's/^FILE "\(.*\)" BINARY.*/\1/p' "$cue")
block=37632
frame=2352

# With XS_DEBUG_DIR set, a failing test leaves its screenshots and crops there.
fail() {
  echo "FAIL: $*"
  [ -n "${XS_DEBUG_DIR:-}" ] && cp "$XS_WORK"/*.png "$XS_DEBUG_DIR"/ 2>/dev/null
  [ -n "${XS_WORK:-}" ] && [ -f "$XS_WORK/player.out" ] && sed 's/^/player: /' "$XS_WORK/player.out"
  exit 1
}

# track_offset N: where track N starts in the image, in bytes (INDEX 01 of the CUE sheet).
track_offset() {
  awk -v want="$1" '$1 == "TRACK" {track = $2 + 0}
    $1 == "INDEX" && $2 == "01" && track == want {split($3, t, ":");
      print ((t[1] * 60 + t[2]) * 75 + t[3]) * 2352; exit}' "$cue"
}

# audio_end: where the disc's audio ends in the image, in bytes: INDEX 01 of the first track
# that is not audio, or the image's end when all are.
audio_end() {
  awk -v size="$(xs_size "$bin")" '$1 == "TRACK" {data = $3 != "AUDIO"}
    $1 == "INDEX" && $2 == "01" && data {split($3, t, ":");
      print ((t[1] * 60 + t[2]) * 75 + t[3]) * 2352; found = 1; exit}
    END {if (!found) print size}' "$cue"
}

# played_from OFFSET [START]: how much of the capture from its byte START (0 unless given),
# in whole frames, is the image's audio from OFFSET on (the player reads whole frames).
played_from() {
  local start=${2:-0} size differ
  size=$(($(xs_size "$XS_CAPTURE") - start))
  differ=$(cmp <(tail -c +$((start + 1)) "$XS_CAPTURE" | head -c "$size") <(tail -c +$(($1 + 1)) "$bin" | head -c "$size") \
    2>/dev/null | sed -n 's/.*byte \([0-9]*\).*/\1/p') || true
  if [ -z "$differ" ]; then
    echo "$size"
  else
    echo $(((differ - 1) / frame * frame))
  fi
}

# played_rest_is FROM OFFSET: the capture after its first FROM bytes is the image's audio from
# OFFSET on, and there is some.
played_rest_is() {
  local size
  size=$(xs_size "$XS_CAPTURE")
  [ "$size" -gt "$1" ] || return 1
  cmp -s <(tail -c +$(($1 + 1)) "$XS_CAPTURE" | head -c $((size - $1))) <(tail -c +$(($2 + 1)) "$bin" | head -c $((size - $1)))
}

# diverged_from OFFSET [START]: the capture from START holds more than the image's audio from
# OFFSET on (for waits: a jump has reached the device, past the blocks it still held).
# The size is read first: a run that reaches past it is no divergence, and the block at it may
# still be in writing.
diverged_from() {
  local size=$(($(xs_size "$XS_CAPTURE") - ${2:-0}))
  [ "$(played_from "$@")" -lt $((size - block)) ]
}

# jump START OFFSET FROM TO: where the capture from its byte START, the image's audio from
# OFFSET on, switches to the image's audio from a frame X in FROM..TO: prints "C X", C being the
# capture's byte at the switch. The device drops what it still holds at once, between two of
# its chunks (4096 bytes, and a block's last 768), so C lies on that grid counted from START,
# within the frame after the last whole one that played_from finds.
jump() {
  local run c k j x size window=$((4 * frame))
  run=$(played_from "$2" "$1")
  size=$(xs_size "$XS_CAPTURE")
  for ((k = run / block; k <= (run + frame) / block; k++)); do
    for ((j = 0; j * 4096 < block; j++)); do
      c=$((k * block + j * 4096))
      [ "$c" -ge "$run" ] && [ "$c" -le $((run + frame)) ] || continue
      [ $(($1 + c + window)) -le "$size" ] || return 1
      for ((x = $3; x <= $4; x += frame)); do
        if cmp -s <(tail -c +$(($1 + c + 1)) "$XS_CAPTURE" | head -c "$window") \
          <(tail -c +$((x + 1)) "$bin" | head -c "$window"); then
          echo "$(($1 + c)) $x"
          return 0
        fi
      done
    done
  done
  return 1
}

# start_stopped [ARGS...]: the player started with the tip of the day off, once its labels
# have settled (the disc is loaded); the main window's id in $wid.
start_stopped() {
  xs_settings_tips_off
  xs_start_player "$velora" "$@"
  wid=$(xs_main_window) || fail "no VELORA window"
  xs_wait_for 60 xs_labels_settled "$wid" || fail "the labels did not settle"
}

# side_at WID: the id of the player's visible window at the side windows' place, +220, +42
# from the main window WID (the effects panel or the program editor).
side_at() {
  local x y other ox oy dx dy
  read -r x y < <(xs_origin "$1")
  read -r dx dy <<<"$XS_PANEL_OFFSET"
  for other in $(xs_player_windows); do
    [ "$other" = "$1" ] && continue
    read -r ox oy < <(xs_origin "$other")
    [ "$ox" -eq $((x + dx)) ] && [ "$oy" -eq $((y + dy)) ] && echo "$other" && return 0
  done
  return 1
}
