#!/usr/bin/env bash
# Installs the build tree into a staging folder (DESTDIR) and checks what lands where.
#   install_check.sh BUILD_DIR SOURCE_DIR BINDIR LIBDIR DATADIR APP_ID
set -euo pipefail
build=$1 source=$2 bindir=$3 libdir=$4 datadir=$5 app_id=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/velora-check
if ! DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
fi
root="$work/stage$prefix"

program="$root/$libdir/velora/velora"
[ -f "$program" ] && [ ! -L "$program" ] && [ -x "$program" ] || fail "no program at $program"
cmp -s "$program" "$build/velora" || fail "$program is not the program that was built"
cmp -s "$root/$libdir/velora/velora~1.hlp" "$source/resources/help/velora~1.hlp" ||
  fail "the help file is not beside the program"
# The program lists the visualization plug-ins beside itself.
cmp -s "$root/$libdir/velora/vis_velora.dll" "$build/vis_velora.dll" ||
  fail "the visualization plug-in is not beside the program"
for name in "$root/$libdir"/velora/vis_*.dll; do
  [ "$(basename "$name")" = vis_velora.dll ] || fail "a test plug-in was installed: $name"
done

link="$root/$bindir/velora"
[ -L "$link" ] || fail "$bindir/velora is not a symlink"
target=$(readlink "$link")
case "$target" in /*) fail "$bindir/velora points to an absolute path: $target" ;; esac
[ "$(readlink -f "$link")" = "$(readlink -f "$program")" ] ||
  fail "$bindir/velora -> $target does not reach the program"

for tool in engine drives; do
  cmp -s "$root/$bindir/velora-$tool" "$build/tools/$tool/velora-$tool" ||
    fail "velora-$tool is not in $bindir"
done

desktop="$root/$datadir/applications/$app_id.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
for line in 'Exec=velora %U' 'Icon=velora' 'Categories=AudioVideo;Audio;Player;' \
  'MimeType=x-content/audio-cdda;' 'Terminal=false'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

# Width and height of a PNG, from its header.
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1 "x" $2}'; }
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/$datadir/icons/hicolor/${size}x${size}/apps/velora.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
svg="$root/$datadir/icons/hicolor/scalable/apps/velora.svg"
grep -q '<svg' "$svg" 2>/dev/null || fail "no scalable icon"
! grep -q '<image' "$svg" || fail "the scalable icon holds a bitmap"

metainfo="$root/$datadir/metainfo/$app_id.metainfo.xml"
grep -qF "<id>$app_id</id>" "$metainfo" 2>/dev/null || fail "no AppStream metadata for $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream metadata does not name the desktop entry"

package="$root/$datadir/mime/packages/velora-help.xml"
[ -f "$package" ] || fail "no MIME package"
[ ! -e "$root/$datadir/mime/mime.cache" ] || fail "a staged install updated the MIME database"
# With the package, the desktop opens the help file as HTML instead of as a Windows help file.
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  mkdir -p "$work/data/mime/packages" "$work/home" "$work/files"
  cp "$package" "$work/data/mime/packages/"
  update-mime-database "$work/data/mime" 2>/dev/null
  printf 'x' >"$work/files/velora~1.hlp"
  type=$(XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/data:/usr/share" \
    gio info -a standard::content-type "$work/files/velora~1.hlp" | sed -n 's/.*content-type: //p')
  [ "$type" = text/html ] || fail "velora~1.hlp is taken for $type"
fi
echo "installed as expected under $prefix"
