#!/bin/sh
# Builds the Debian package of the build tree and checks its contents and that it
# depends on runtime libraries, not on development packages.
# Usage: check-package.sh BUILD_DIR WORK_DIR
set -eu
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "check-package: $*" >&2; exit 1; }
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/*.deb | head -n 1)
[ -n "$deb" ] || fail "no .deb made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libsdl2-2.0*) ;; *) fail "Depends lacks SDL2's runtime library: $depends" ;; esac
case "$depends" in *libsdl2-mixer*) ;; *) fail "Depends lacks SDL2_mixer's runtime library: $depends" ;; esac
case "$depends" in *-dev*) fail "Depends names a development package: $depends" ;; esac
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/nuvelorima ./usr/share/applications/org.nuvelorima.Nuvelorima.desktop \
         ./usr/share/metainfo/org.nuvelorima.Nuvelorima.metainfo.xml ./usr/share/nuvelorima/assets/Splash.png; do
  echo "$contents" | grep -q " $f\$" || fail "the package lacks $f"
done
echo "check-package: $(basename "$deb") is fine"
