#!/usr/bin/env bash
# Installs what the build needs (Debian packages, by name), builds, and runs every test.
#   scripts/test.sh              build in build/ and run the tests
#   scripts/test.sh --sanitize   the same with address and undefined-behaviour checks, in build-sanitize/
#   scripts/test.sh --deps-only  install the packages and stop
#   scripts/test.sh --web        also build the browser version and play it in headless Chromium
#                                (scripts/web-test.sh, run last); --no-web leaves it out (the default)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=normal
web=no
for arg in "$@"; do
  case "$arg" in
    --sanitize) mode=sanitize ;;
    --deps-only) mode=deps ;;
    --web) web=yes ;;
    --no-web) web=no ;;
    *) echo "usage: scripts/test.sh [--sanitize|--deps-only|--web|--no-web]" >&2; exit 2 ;;
  esac
done

packages=(g++ cmake ninja-build pkg-config libgtest-dev nlohmann-json3-dev libstb-dev)
for list in scripts/apt-packages-*.txt; do
  [ -f "$list" ] || continue
  while read -r name; do
    [ -n "$name" ] && [ "${name#\#}" = "$name" ] && packages+=("$name")
  done <"$list"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ "$mode" = deps ] && exit 0

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$mode" = sanitize ]; then
  dir=build-sanitize
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize >/dev/null
else
  dir=build
  cmake -S . -B "$dir" -G Ninja >/dev/null
fi
ninja -C "$dir"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" --output-on-failure -j "$jobs"
# The same game built for a browser and played in headless Chromium (a few minutes; the
# sanitizers have nothing to add there).
if [ "$mode" = normal ] && [ "$web" = yes ]; then
  scripts/web-test.sh
fi
