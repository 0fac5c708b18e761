#!/usr/bin/env bash
# Numbers in the tools' options read as in the C locale under every locale: under de_DE.UTF-8,
# whose decimal point is a comma, velora-engine takes --seconds 1.5 and refuses 1,5. The locale
# is built into a folder of the test's own (localedef, LOCPATH) where the machine lacks it.
#   engine_seconds_locale.sh VELORA_ENGINE IMAGE.cue
set -uo pipefail
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export VELORA_AUDIO_DEVICE=virtual VELORA_AUDIO_SPEED=1
fail() { echo "FAIL: $*"; sed 's/^/engine: /' "$work/err" 2>/dev/null; exit 1; }

comma() { [ "$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = "," ]; }
if ! comma; then
  mkdir "$work/locale"
  if ! localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" >"$work/localedef.out" 2>&1; then
    echo "SKIP: no de_DE.UTF-8 and localedef cannot build it: $(tail -n1 "$work/localedef.out")"
    exit 77
  fi
  export LOCPATH=$work/locale
  comma || { echo "SKIP: the de_DE.UTF-8 built here has no comma for a decimal point"; exit 77; }
fi
export LC_ALL=de_DE.UTF-8

timeout 60 "$engine" --track 1 --seconds 1.5 >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "--seconds 1.5 under de_DE.UTF-8 ended with status $status"
timeout 60 "$engine" --track 1 --seconds 1,5 >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "--seconds 1,5 under de_DE.UTF-8 ended with status $status, not 2"
grep -q "^velora-engine: --seconds takes a positive number, not '1,5'" "$work/err" ||
  fail "--seconds 1,5 was refused without saying why"
echo "PASS: under de_DE.UTF-8 --seconds takes 1.5 and refuses 1,5"
