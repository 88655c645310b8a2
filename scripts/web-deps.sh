#!/usr/bin/env bash
# Builds SDL2, SDL2_image (WebP; PNG and JPEG built in), SDL2_mixer (WAV; OGG built in) and
# SDL2_ttf (FreeType) as static WebAssembly libraries from Debian's source packages, with
# Debian's emscripten. The result is cached outside the repository, keyed by the package
# versions; prints the prefix it installed into.   WEB_DEPS_CACHE=... picks the cache folder.
set -euo pipefail

cache=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/escape-room-web}
mkdir -p "$cache/apt/lists/partial"

# Source entries for the machine's own Debian mirror, kept in a private apt state so the
# system's lists are left as they are.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
mirror=${mirror:-$(awk '$1=="deb"{print $2; exit}' /etc/apt/sources.list 2>/dev/null)}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
[ -n "$mirror" ] || { echo "web-deps: no Debian mirror found in the apt sources" >&2; exit 2; }
echo "deb-src $mirror $suite main" >"$cache/apt/sources.list"
apt_opts=(-o Dir::Etc::SourceParts=/nonexistent -o "Dir::Etc::SourceList=$cache/apt/sources.list"
          -o "Dir::State::Lists=$cache/apt/lists" -o Debug::NoLocking=1)
if [ -z "$(find "$cache/apt/lists" -name '*Sources*' -mmin -1440 2>/dev/null | head -1)" ]; then
  apt-get "${apt_opts[@]}" update -qq >&2
fi

packages=(libsdl2 libwebp libsdl2-image libsdl2-mixer freetype libsdl2-ttf)
key=$(emcc --version | head -1 | md5sum | cut -c1-8)
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web-deps: no source package $p" >&2; exit 2; }
  key="$key-$p=$v"
done
key=$(echo "$key" | md5sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

src="$cache/src-$key"
rm -rf "$src" "$prefix"
mkdir -p "$src" "$prefix"
cd "$src"
for p in "${packages[@]}"; do apt-get "${apt_opts[@]}" source -qq "$p" >/dev/null 2>&1 || apt-get "${apt_opts[@]}" source "$p" >&2; done

jobs=${WEB_JOBS:-$(n=$(nproc); echo $((n < 6 ? n : 6)))}  # as many as the cores, up to 6
export NODE_PATH=/usr/share/nodejs
# node 20 rejects the flag emcmake passes to its configure tests, and the type-size checks
# then fail: run them with node directly.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_PREFIX_PATH=$prefix"
        "-DCMAKE_FIND_ROOT_PATH=$prefix" -DBUILD_SHARED_LIBS=OFF
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
        "-DCMAKE_C_FLAGS=-O2" "-DCMAKE_CXX_FLAGS=-O2")
build() {  # folder, cmake options...
  local dir; dir=$(ls -d "$src"/$1-*/ | head -1)
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" "${common[@]}" "$@" >"$dir/configure.log" 2>&1 ||
    { tail -30 "$dir/configure.log" >&2; exit 1; }
  ninja -C "$dir/build-web" -j "$jobs" install >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log" >&2; exit 1; }
}
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
  -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_WEBP=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_DEPS_SHARED=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
touch "$prefix/.done"
rm -rf "$src"
echo "$prefix"
