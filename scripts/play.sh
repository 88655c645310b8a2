#!/usr/bin/env bash
# Builds the game if needed and plays it in a window. Without a display it plays a short
# demo offscreen through the console (boot, consent, title, the room) and says where the
# screenshots are.   BUILD_DIR=... picks the build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
if [ ! -x "$dir/app/escape-room" ]; then
  scripts/test.sh --deps-only
  cmake -S . -B "$dir" -G Ninja >/dev/null
fi
ninja -C "$dir" escape-room >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$dir/app/escape-room" "$@"
fi

shots=${SHOTS_DIR:-$PWD/screenshots}
mkdir -p "$shots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
echo "no display: playing a short demo offscreen"
# One run a stage, all with the same data folder, so that each starts where it should.
play() { "$dir/app/escape-room" --data-dir "$data" --start-scene "$1" --script - || true; }
play splash <<EOF
frames 2
screenshot $shots/01-boot.png
wait 3.5
state
screenshot $shots/02-after-boot.png
EOF
play gdpr <<EOF
frames 2
state
screenshot $shots/03-consent.png
EOF
play vesktitle <<EOF
frames 2
state
screenshot $shots/04-title.png
EOF
play veskroom1 <<EOF
frames 2
state
screenshot $shots/05-room.png
tapxy 540 960
wait 0.5
screenshot $shots/06-room-tap.png
tapxy 200 1500
wait 0.5
state
screenshot $shots/07-room-tap.png
EOF
echo "screenshots: $shots"
