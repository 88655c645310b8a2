#!/usr/bin/env bash
# Builds the game for a phone's browser into build-web/ (page, code, content package,
# pictures, fonts cut to the characters the content uses, icons, offline worker). The code
# is cut in two, what the boot's first frame runs and the rest (recorded in Chromium).
#   scripts/web.sh                       build
#   scripts/web.sh --serve [--port N]    build, then serve build-web/ on 127.0.0.1
#   scripts/web.sh --serve --lan         the same on every interface (for a phone on this network)
#   scripts/web.sh --bench               build, then print the figures (bench/web/figures.mjs)
# Needs Debian's emscripten, python3-fonttools and python3-pil (installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=no bench=no host=127.0.0.1 port=${PORT:-8615}
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=yes ;;
    --bench) bench=yes ;;
    --lan) host=0.0.0.0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/web.sh [--serve [--port N] [--lan] | --bench]" >&2; exit 2 ;;
  esac
  shift
done

missing=()
for p in $(grep -v '^#' scripts/apt-packages-web.txt); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

prefix=$(scripts/web-deps.sh | tail -1)
obj=build-web-obj site=build-web
export NODE_PATH=/usr/share/nodejs  # the optimizer's JavaScript parser
# Small over fast, and across the game's own files (linked as one): the code is most of
# what the first frame waits for, and a frame's work is a fraction of a millisecond.
flags="-Os -flto -DNDEBUG"
# Configured again when the libraries were rebuilt (their prefix changes with their options)
# or the flags changed.
if [ ! -f "$obj/build.ninja" ] || ! grep -qx "WEB_DEPS:[A-Z]*=$prefix" "$obj/CMakeCache.txt" ||
   ! grep -qxF "CMAKE_CXX_FLAGS_RELEASE:STRING=$flags" "$obj/CMakeCache.txt"; then
  emcmake cmake -S . -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=$flags" \
    "-DWEB_DEPS=$prefix" "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
fi
jobs=${WEB_JOBS:-$(n=$(nproc); echo $((n < 6 ? n : 6)))}  # as many as the cores, up to 6
ninja -C "$obj" -j "$jobs" escape-room

site_from() { /usr/bin/python3 tools/web/build_site.py --code "$1" --content content --page web --out "$site" "${@:2}"; }
# The code cut in two: what the boot runs up to its first frame, recorded in the browser
# with the recording copy of the code, and the rest (fetched after that frame). Cut again
# whenever the code, the page or the recording changed; sent whole when it cannot be cut here.
whole="$obj/app/escape-room.wasm.orig" cut="$obj/cut"
sum=$(cat "$whole" web/index.html tools/web/start_profile.mjs | sha256sum | cut -c1-16)
if [ "$(cat "$cut/source" 2>/dev/null)" != "$sum" ]; then
  rm -rf "$cut" && mkdir -p "$cut"
  site_from "$obj/app"
  if node tools/web/start_profile.mjs "$site" "$cut/start.profile" &&
     wasm-split --split --enable-mutable-globals --profile="$cut/start.profile" --export-prefix=% \
       -o1 "$cut/escape-room.wasm" -o2 "$cut/escape-room.deferred.wasm" "$whole"; then
    echo "code cut in two: $(stat -c %s "$cut/escape-room.wasm") bytes for the first frame," \
         "$(stat -c %s "$cut/escape-room.deferred.wasm") after it"
  else
    echo "web.sh: the code could not be cut in two: it is sent whole" >&2
    rm -f "$cut/escape-room.deferred.wasm"
    cp "$whole" "$cut/escape-room.wasm"
  fi
  cp "$obj/app/escape-room.js" "$cut/"
  echo "$sum" > "$cut/source"
  site_from "$cut" --code-only
else
  site_from "$cut"
fi
echo "built $site/ ($(du -sh "$site" | cut -f1))"

if [ "$bench" = yes ]; then
  # The bare SDL2 program the first frame is measured against, built the same way.
  ninja -C "$obj" -j "$jobs" bare-web
  exec node bench/web/figures.mjs "$site" "$obj/bench/web"
fi
if [ "$serve" = yes ]; then
  exec /usr/bin/python3 tools/web/serve.py --host "$host" --port "$port" "$site"
fi
