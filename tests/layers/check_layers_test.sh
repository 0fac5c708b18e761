#!/usr/bin/env bash
# tools/check-layers on a small tree: every kind of wrong include is named with its file and
# line, and the includes the order allows pass.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform/aspi,cdrom,settings,audio,metadata,player,skin}
put() { printf '%s\n' "${@:2}" >"$tree/$1"; }
put platform/aspi/a.h '#include "platform/b.h"' '#include <unistd.h>' '#include "cdrom/c.h"'
put cdrom/c.h '#include "platform/b.h"' '#include "settings/s.h"'
put settings/s.h '#include <sys/stat.h>'
put audio/a.cpp '#include "cdrom/c.h"' '#include "settings/s.h"' '#include "player/p.h"'
put metadata/m.h '#include "cdrom/c.h"' '#include "audio/a.h"' '#include "player/p.h"'
put player/p.h '#include "audio/a.h"' '#include "player/Unit1.h"'
put player/Unit1.h '#include "audio/Unit4.h"' '#include "skin/k.h"' '#include <fcntl.h>'
put skin/k.h '#include "player/Unit1.h"'

expected="audio/a.cpp:3: includes player/p.h: points upward, from audio to player
cdrom/c.h:2: includes settings/s.h: points sideways, from cdrom to settings
metadata/m.h:2: includes audio/a.h: points sideways, from metadata to audio
metadata/m.h:3: includes player/p.h: points upward, from metadata to player
platform/aspi/a.h:3: includes cdrom/c.h: points upward, from platform to cdrom
player/Unit1.h:3: includes a POSIX or Linux header outside platform/: <fcntl.h>
player/p.h:2: includes player/Unit1.h: points upward, from player to windows
settings/s.h:1: includes a POSIX or Linux header outside platform/: <sys/stat.h>"
actual=$("$check" "$tree" 2>/dev/null)
status=$?
if [ "$status" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "exit $status; expected 1. Got:"; echo "$actual"; echo "Expected:"; echo "$expected"
  exit 1
fi
# The same tree with the wrong lines removed passes.
put platform/aspi/a.h '#include "platform/b.h"' '#include <unistd.h>'
put cdrom/c.h '#include "platform/b.h"'
put settings/s.h '#include "platform/b.h"'
put audio/a.cpp '#include "cdrom/c.h"' '#include "settings/s.h"'
put metadata/m.h '#include "cdrom/c.h"'
put player/p.h '#include "audio/a.h"' '#include "metadata/m.h"'
put player/Unit1.h '#include "audio/Unit4.h"' '#include "skin/k.h"'
"$check" "$tree" || { echo "a tree in order was refused"; exit 1; }
