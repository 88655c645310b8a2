#!/usr/bin/env bash
# Builds the game if needed and plays it. Without a window platform, it plays a
# short headless demo from the boot splash and prints the state as it goes.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/app/escape-room ]; then
  scripts/test.sh --deps-only
  cmake -S . -B build -G Ninja >/dev/null
fi
ninja -C build escape-room >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/app/escape-room --headless --data-dir "$data" --script - <<'DEMO'
state
wait 3.5
state
DEMO
