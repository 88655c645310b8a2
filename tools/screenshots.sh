#!/usr/bin/env bash
# Takes the README's screenshots from the committed content: ten views of the study, a
# close-up, a lock and an ending, in the game's own offscreen window at 540 x 960, written
# as WebP to docs/screenshots/. Needs a build (BUILD_DIR, default build/) and Debian's
# python3-pil for the conversion.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build}
out=docs/screenshots
ninja -C "$dir" escape-room >/dev/null
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# view number -> file name: the four walls, then places worth a look.
views="1:north-wall 25:east-wall 45:south-wall 65:west-wall 24:lamp-numerals 46:painting 51:alcove 59:ladder 61:cellar 83:machine"
{
  echo "frames 2"
  echo "tap StoryClose"
  echo "tap HowtoClose"
  echo "wait 1"
  for v in $views; do
    printf 'call MovesVesk.STAGE%03d\nframes 2\nscreenshot %s/%s.png\n' "${v%%:*}" "$tmp" "${v#*:}"
  done
  printf 'call MovesVesk.STAGE003\nframes 2\nscreenshot %s/lock-box-1.png\n' "$tmp"
  printf 'call MovesVesk.ITEM10_4\nframes 2\nscreenshot %s/close-up-key-bow.png\n' "$tmp"
} > "$tmp/room.txt"
data=$(mktemp -d -p "$tmp")
"$dir/app/escape-room" --size 540x960 --data-dir "$data" --start-scene veskroom1 --script "$tmp/room.txt"
printf 'frames 2\nwait 3.5\nscreenshot %s/ending-1.png\n' "$tmp" > "$tmp/ending.txt"
"$dir/app/escape-room" --size 540x960 --data-dir "$data" --start-scene veskending1 --script "$tmp/ending.txt"
/usr/bin/python3 - "$tmp" "$out" <<'EOF'
import glob, os, sys
from PIL import Image
src, out = sys.argv[1], sys.argv[2]
for path in sorted(glob.glob(os.path.join(src, "*.png"))):
    name = os.path.splitext(os.path.basename(path))[0]
    Image.open(path).convert("RGB").save(os.path.join(out, name + ".webp"), "WEBP", quality=80, method=4)
    print(os.path.join(out, name + ".webp"))
EOF
