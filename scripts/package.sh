#!/usr/bin/env bash
# Builds the Debian package into dist/ from a release build's install rules:
#   scripts/package.sh            -> dist/escape-room_VERSION_ARCH.deb
# Install it with: apt install ./dist/escape-room_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-package}
scripts/test.sh --deps-only
# The packaging tools themselves: dpkg-shlibdeps (dpkg-dev) and the two validators.
need=()
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v appstreamcli >/dev/null || need+=(appstream)
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# Only the game is built; the package needs nothing else, and installing must not build it all.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_ROOM_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
ninja -C "$dir" -j "${JOBS:-6}" escape-room
appstreamcli validate --no-net "$dir"/packaging/*.metainfo.xml
desktop-file-validate packaging/*.desktop
work="$PWD/dist/.cpack"
rm -rf "$work"
mkdir -p "$work"
(cd "$dir" && cpack -G DEB -B "$work" >/dev/null)
deb=$(find "$work" -maxdepth 1 -name 'escape-room_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
mv -f "$deb" dist/
rm -rf "$work"
deb=dist/$(basename "$deb")
echo "$deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Depends
