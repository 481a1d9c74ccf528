#!/bin/sh
# Installs the build tree into a fresh prefix, checks the layout and the desktop
# metadata, and plays a short replay with the installed program, which must find
# its placeholders beside itself. Usage: check-install.sh BUILD_DIR WORK_DIR REPLAY
set -eu
build=$1 work=$2 replay=$3
id=org.nuvelorima.Nuvelorima
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "check-install: $*" >&2; exit 1; }
for f in bin/nuvelorima share/nuvelorima/assets/Splash.png share/nuvelorima/assets/arialbd_0.ttf \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/256x256/apps/$id.png share/doc/nuvelorima/CREDITS.md; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
[ -e "$prefix/share/nuvelorima/assets/.assetgen-state" ] && fail "the generator's state file was installed"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (Debian desktop-file-utils; scripts/setup-deps)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (Debian appstream; scripts/setup-deps)"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "the AppStream file is not valid"; }

"$prefix/bin/nuvelorima" --headless --replay "$replay" --store "$work/store/store.sqlite" --seed 1 \
  --now 2026-12-22T09:00:00 --shots "$work/shots" --log "$work/events.jsonl"
grep -q "placeholders from $prefix/share/nuvelorima/assets" "$work/events.jsonl" ||
  fail "the installed program did not take the placeholders installed beside it"
[ -s "$work/shots/level.png" ] || fail "no screenshot"
echo "check-install: the installed program runs from $prefix"
