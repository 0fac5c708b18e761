#!/usr/bin/env bash
# Records every track of two disc images made of sound files with velora-engine and compares
# each recording with the track's samples: one WAV file per track with INDEX 00 at the end of
# the file before (as EAC writes), and a FLAC file behind the WAVE keyword whose tracks start
# at 4, with a PREGAP of silence that is in no file.
#   engine_sound_sheets.sh VELORA_ENGINE
set -euo pipefail
engine=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The sound files, and the bytes each track must record as (expected.N.raw).
python3 - "$work" <<'PY'
import random, sys, wave
work = sys.argv[1]
rng = random.Random(30)
frame = 2352
def sound(name, frames, extra_samples=0):
    data = bytes(rng.getrandbits(8) for _ in range(frames * frame + extra_samples * 4))
    with wave.open(f"{work}/{name}", "wb") as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100); w.writeframes(data)
    return data
def pad(data):
    return data + bytes(-len(data) % frame)
a, b, c = sound("01.wav", 200), sound("02.wav", 150), sound("03.wav", 100, 300)
open(f"{work}/tracks.cue", "w").write(
    'FILE "01.wav" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n'
    '  TRACK 02 AUDIO\n    INDEX 00 00:02:00\nFILE "02.wav" WAVE\n    INDEX 01 00:00:00\n'
    '  TRACK 03 AUDIO\n    INDEX 00 00:01:50\nFILE "03.wav" WAVE\n    INDEX 01 00:00:00\n')
for n, data in enumerate([a, b, pad(c)], 1):
    open(f"{work}/tracks.expected.{n}.raw", "wb").write(data)
disc = sound("disc.wav", 300)
open(f"{work}/flac.cue", "w").write(
    'FILE "disc.flac" WAVE\n  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n'
    '  TRACK 05 AUDIO\n    PREGAP 00:01:00\n    INDEX 01 00:02:00\n')
open(f"{work}/flac.expected.1.raw", "wb").write(disc[:150 * frame] + bytes(75 * frame))
open(f"{work}/flac.expected.2.raw", "wb").write(disc[150 * frame:])
PY
sox "$work/disc.wav" "$work/disc.flac"

for image in tracks flac; do
  export VELORA_DISC_IMAGES=$work/$image.cue
  for expected in "$work/$image".expected.*.raw; do
    track=${expected%.raw}; track=${track##*.}
    "$engine" --program "$track" --record "$work/ours.wav" >/dev/null
    tail -c +45 "$work/ours.wav" >"$work/ours.raw"
    echo "$image track $track: $(stat -c %s "$work/ours.raw") bytes of $(stat -c %s "$expected")"
    cmp "$expected" "$work/ours.raw"
  done
done
echo "PASS: every track of both images recorded as its samples"
