#!/usr/bin/env bash
# tools/check-layers on a small tree: every kind of wrong include is named with its file and
# line, and the includes the order allows pass. Folders count, never file names; inside
# platform/ its folders have an order of their own.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{sdk,platform/aspi,platform/desktop,cdrom,settings,audio,metadata,player,windows/main,plugins/vis_x}
mkdir -p "$tree"/platform/{scsi,sg,emulated,transports,registry,unranked}
put() { printf '%s\n' "${@:2}" >"$tree/$1"; }
put sdk/v.h '#include "platform/b.h"'
put platform/aspi/a.h '#include "platform/b.h"' '#include <unistd.h>' '#include "cdrom/c.h"' \
  '#include "platform/sg/g.h"' '#include "platform/scsi/s.h"'
put platform/b.h '#include "platform/aspi/a.h"'
put platform/scsi/s.h '#include "platform/b.h"' '#include "platform/emulated/e.h"'
put platform/sg/g.h '#include "platform/aspi/a.h"' '#include "platform/emulated/e.h"'
put platform/emulated/e.h '#include "platform/scsi/s.h"' '#include "platform/transports/t.h"'
put platform/transports/t.h '#include "platform/sg/g.h"' '#include "platform/emulated/e.h"'
put platform/registry/r.h '#include "platform/b.h"' '#include "platform/waveout/w.h"'
put platform/unranked/u.h '#include "platform/b.h"'
put platform/desktop/d.h '#include "platform/b.h"' '#include "player/p.h"'
put cdrom/c.h '#include "platform/b.h"' '#include "settings/s.h"' '#include "platform/desktop/d.h"'
put settings/s.h '#include <sys/stat.h>'
put audio/a.cpp '#include "cdrom/c.h"' '#include "sdk/v.h"' '#include "player/p.h"'
put metadata/m.h '#include "cdrom/c.h"' '#include "audio/a.h"' '#include "settings/s.h"'
put player/p.h '#include "audio/a.h"' '#include "windows/main/w.h"' '#include "sdk/v.h"'
put player/Unit1.h '#include "audio/a.h"'
put windows/main/w.h '#include "player/Unit1.h"' '#include "platform/desktop/d.h"' '#include <fcntl.h>'
put plugins/vis_x/x.cpp '#include "sdk/v.h"' '#include "plugins/vis_x/y.h"' '#include "audio/a.h"' \
  '#include <unistd.h>'

expected="audio/a.cpp:3: includes player/p.h: audio/ may not include player/
cdrom/c.h:2: includes settings/s.h: cdrom/ may not include settings/
cdrom/c.h:3: includes platform/desktop/d.h: cdrom/ may not include platform/desktop/
metadata/m.h:2: includes audio/a.h: metadata/ may not include audio/
metadata/m.h:3: includes settings/s.h: metadata/ may not include settings/
platform/aspi/a.h:3: includes cdrom/c.h: platform/ may not include cdrom/
platform/aspi/a.h:4: includes platform/sg/g.h: platform/aspi/ may not include platform/sg/
platform/b.h:1: includes platform/aspi/a.h: platform/ may not include platform/aspi/
platform/desktop/d.h:2: includes player/p.h: platform/desktop/ may not include player/
platform/emulated/e.h:2: includes platform/transports/t.h: platform/emulated/ may not include platform/transports/
platform/registry/r.h:2: includes platform/waveout/w.h: platform/registry/ may not include platform/waveout/
platform/scsi/s.h:2: includes platform/emulated/e.h: platform/scsi/ may not include platform/emulated/
platform/sg/g.h:2: includes platform/emulated/e.h: platform/sg/ may not include platform/emulated/
platform/unranked/u.h:1: includes platform/b.h: platform/unranked/ has no place in platform/'s order
player/p.h:2: includes windows/main/w.h: player/ may not include windows/
player/p.h:3: includes sdk/v.h: player/ may not include sdk/
plugins/vis_x/x.cpp:3: includes audio/a.h: plugins/vis_x/ may not include audio/
sdk/v.h:1: includes platform/b.h: sdk/ may not include platform/
settings/s.h:1: includes a POSIX or Linux header outside platform/: <sys/stat.h>
windows/main/w.h:3: includes a POSIX or Linux header outside platform/: <fcntl.h>"
actual=$("$check" "$tree" 2>/dev/null)
status=$?
if [ "$status" -ne 1 ] || [ "$actual" != "$expected" ]; then
  echo "exit $status; expected 1. Got:"; echo "$actual"; echo "Expected:"; echo "$expected"
  exit 1
fi
# The same tree with the wrong lines removed passes.
put sdk/v.h '/* nothing of ours */'
put platform/aspi/a.h '#include "platform/b.h"' '#include <unistd.h>' '#include "platform/scsi/s.h"'
put platform/b.h '/* none of its folders */'
put platform/scsi/s.h '#include "platform/b.h"'
put platform/sg/g.h '#include "platform/aspi/a.h"' '#include "platform/scsi/s.h"'
put platform/emulated/e.h '#include "platform/scsi/s.h"' '#include "platform/aspi/a.h"'
put platform/registry/r.h '#include "platform/b.h"'
rm -r "$tree/platform/unranked"
put platform/desktop/d.h '#include "platform/b.h"' '#include "platform/aspi/a.h"'
put cdrom/c.h '#include "platform/b.h"' '#include "platform/sg/g.h"' '#include "platform/transports/t.h"'
put settings/s.h '#include "platform/b.h"'
put audio/a.cpp '#include "cdrom/c.h"' '#include "settings/s.h"' '#include "sdk/v.h"'
put metadata/m.h '#include "cdrom/c.h"'
put player/p.h '#include "audio/a.h"' '#include "metadata/m.h"'
put windows/main/w.h '#include "player/Unit1.h"' '#include "platform/desktop/d.h"' '#include "sdk/v.h"'
put plugins/vis_x/x.cpp '#include "sdk/v.h"' '#include "plugins/vis_x/y.h"' '#include <unistd.h>'
"$check" "$tree" || { echo "a tree in order was refused"; exit 1; }
