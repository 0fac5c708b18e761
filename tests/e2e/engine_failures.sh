#!/usr/bin/env bash
# Every way a run of velora-engine can end badly ends with a message and an exit status of its
# own; a run stopped early still finishes its recording; whatever happens, a recording's
# header counts the audio in the file, and the disc image is never written.
#   engine_failures.sh VELORA_ENGINE IMAGE.cue
set -uo pipefail
engine=$1 original=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# The runs play a copy of the image, made afresh whenever a run has written into it, so such
# a fault neither spoils the build's image nor the cases after it.
mkdir "$work/disc"
cue=$work/disc/$(basename "$original") bin=$work/disc/$(basename "${original%.cue}.bin")
written=0
fresh_image() {
  if ! cmp -s "$original" "$cue" || ! cmp -s "${original%.cue}.bin" "$bin"; then
    [ -f "$cue" ] && written=1
    cp "$original" "${original%.cue}.bin" "$work/disc/"
  fi
}
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
export VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=50
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failed=0

field() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

# name | exit status | VELORA_DISC_FAULTS | VELORA_SCSI_TIMEOUT_MS | VELORA_AUDIO_DEVICE |
# ulimit -f (KiB) | arguments
# A name.wav in the arguments is the recording, made in the test's folder. A hung command is
# given up after the time-out named, so that the run goes on in milliseconds.
cases=(
  "slow-drive|0|0:slow=1000|-|virtual|-|--program 4 --seconds 2 --record slow.wav"
  "hung-toc|0|0:hang=43|200|virtual|-|--program 4 --seconds 2 --record hung.wav"
  "at-once|0|-|-|virtual|-|--program 4 --seconds 0.06 --record soon.wav"
  "unreadable|5|0:unreadable=100-2000|-|virtual|-|--program 1 --record holes.wav"
  "size-limit|4|-|-|virtual|2000|--program 5 --record full.wav"
  "not-a-file|3|-|-|virtual|-|--program 4 --record /proc/version"
  "the-image|3|-|-|virtual|-|--program 4 --record $bin"
  "the-sheet|3|-|-|virtual|-|--program 4 --record $cue"
  "no-device|6|-|-|velora-no-such-pcm|-|--program 4"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name expected faults timeout device limit arguments <<<"$entry"
  fresh_image
  (
    cd "$work" || exit 99
    [ "$limit" = - ] || ulimit -f "$limit"
    [ "$faults" = - ] || export VELORA_DISC_FAULTS=$faults
    [ "$timeout" = - ] || export VELORA_SCSI_TIMEOUT_MS=$timeout
    # shellcheck disable=SC2086  # the arguments are words without spaces
    VELORA_AUDIO_DEVICE=$device "$engine" $arguments
  ) >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  echo "$name: status $status"
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: $name ended with $status, not $expected:"; cat "$work/$name.err"; failed=1
  elif [ "$expected" -ne 0 ] && ! grep -q "^velora-engine: " "$work/$name.err"; then
    echo "FAIL: $name said nothing about it"; failed=1
  fi
  wav=$(grep -o '[a-z]*\.wav' <<<"$arguments")
  if [ -n "$wav" ] && [ -f "$work/$wav" ]; then
    size=$(stat -c %s "$work/$wav")
    if [ "$(field "$work/$wav" 40)" -ne $((size - 44)) ] || [ "$(field "$work/$wav" 4)" -ne $((size - 8)) ]; then
      echo "FAIL: $name: the header does not count the $((size - 44)) bytes after it"; failed=1
    fi
  fi
done

fresh_image
[ "$written" -eq 0 ] || { echo "FAIL: the disc image was written"; failed=1; }
# Unreadable frames are silence of their length: the file is as long as a clean recording.
"$engine" --program 1 --record "$work/clean.wav" >/dev/null
if [ "$(stat -c %s "$work/holes.wav")" -ne "$(stat -c %s "$work/clean.wav")" ]; then
  echo "FAIL: the recording with unreadable blocks is $(stat -c %s "$work/holes.wav") bytes long"
  failed=1
fi
grep -q "unreadable frames.* 100-2000\$" "$work/unreadable.err" ||
  { echo "FAIL: the unreadable frames are not listed:"; cat "$work/unreadable.err"; failed=1; }
# The player's message names them by track and time: frame 100 is 1 s and 25 frames into
# track 1, and the sound comes back at frame 2001.
grep -q "^track 01 from 00:01.25 to 00:26.51$" "$work/unreadable.err" ||
  { echo "FAIL: the silent stretch is not told by track and time"; failed=1; }
# The size limit cut the recording of a track longer than the limit short.
[ "$(stat -c %s "$work/full.wav")" -le $((2000 * 1024)) ] || { echo "FAIL: the limit held nothing"; failed=1; }
exit $failed
