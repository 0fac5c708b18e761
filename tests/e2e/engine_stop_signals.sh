#!/usr/bin/env bash
# velora-engine stopped from outside while it records. SIGTERM, SIGINT and SIGHUP stop it as the
# stop button does: status 128 + the signal and a header that counts every byte after it.
# SIGKILL gives it no say: the header still counts the whole blocks on disk, all but at most
# the one being written at the moment it died.
#   engine_stop_signals.sh VELORA_ENGINE IMAGE.cue
set -uo pipefail
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m
engine=$1 cue=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run VELORA_DISC_IMAGES=$cue
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Every drive command 40 ms slower, so the recording of track 5 lasts several seconds.
export VELORA_DISC_FAULTS=0:slow=40
block=37632
failed=0

field() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

# signal  status as the shell sees it
for entry in "TERM 143" "INT 130" "HUP 129" "KILL 137"; do
  read -r signal expected <<<"$entry"
  wav=$work/$signal.wav
  "$engine" --program 5 --record "$wav" >"$work/out" 2>&1 &
  pid=$!
  # Waits (60 s at most) until three blocks are on disk.
  for ((i = 0; i < 600; i++)); do
    [ "$(stat -c %s "$wav" 2>/dev/null || echo 0)" -ge $((44 + 3 * block)) ] && break
    sleep 0.1
  done
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null
  status=$?
  size=$(stat -c %s "$wav")
  data=$(field "$wav" 40)
  riff=$(field "$wav" 4)
  audio=$((size - 44))
  echo "SIG$signal: status $status, $audio bytes after the header, header says $data"
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL: SIG$signal ended it with $status, not $expected"; cat "$work/out"; failed=1
  fi
  [ "$riff" -eq $((data + 36)) ] || { echo "FAIL: SIG$signal: RIFF size $riff"; failed=1; }
  [ "$audio" -ge $((3 * block)) ] || { echo "FAIL: SIG$signal: only $audio bytes"; failed=1; }
  if [ "$signal" = KILL ]; then
    if [ $((data % block)) -ne 0 ] || [ "$data" -gt "$audio" ] || [ $((audio - data)) -gt "$block" ]; then
      echo "FAIL: SIGKILL left a header of $data bytes over $audio"; failed=1
    fi
  else
    [ "$data" -eq "$audio" ] || { echo "FAIL: SIG$signal left a header of $data bytes"; failed=1; }
    grep -q "stopped by signal" "$work/out" || { echo "FAIL: SIG$signal not reported"; failed=1; }
  fi
done
exit $failed
