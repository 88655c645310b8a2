#!/usr/bin/env bash
# Builds SDL2, SDL2_image (PNG built in, WebP), SDL2_mixer (OGG built in) and SDL2_ttf
# (FreeType) as static WebAssembly libraries from Debian's source packages, with Debian's
# emscripten, each with only what the game uses in a browser (the code is most of what the
# first frame waits for). The result is cached outside the repository, keyed by the package
# versions and by this script (so a change of options is never served an old build); prints
# the prefix it installed into.   WEB_DEPS_CACHE=... picks the cache folder.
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
opt=${WEB_DEPS_OPT:--O2}  # the libraries' optimisation flags
key=$( (emcc --version | head -1; echo "$opt"; cat "$0") | md5sum | cut -c1-8)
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
        "-DCMAKE_C_FLAGS=$opt" "-DCMAKE_CXX_FLAGS=$opt")
build() {  # folder, cmake options...
  local dir; dir=$(ls -d "$src"/$1-*/ | head -1)
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" "${common[@]}" "$@" >"$dir/configure.log" 2>&1 ||
    { tail -30 "$dir/configure.log" >&2; exit 1; }
  ninja -C "$dir/build-web" -j "$jobs" install >"$dir/build.log" 2>&1 || { tail -30 "$dir/build.log" >&2; exit 1; }
}
# SDL: no software renderer (the page has WebGL or shows why not), none of the blitters the
# game's surfaces never take (palettes, 16-bit, RLE, YUV, the generated ones: a blit without
# its own falls back to the general one), no joystick, haptic, sensor or power code, only the
# browser's video and audio drivers.
sdl_lean="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0"
sdl_lean="$sdl_lean -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0"
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF "-DCMAKE_C_FLAGS=$opt $sdl_lean" \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF
build libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
  -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF -DWEBP_USE_THREAD=OFF
# The content's pictures are PNG and WebP: no other loader.
image_formats=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF XCF XPM XV; do image_formats+=("-DSDL2IMAGE_$f=OFF"); done
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_WEBP=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF "${image_formats[@]}" -DSDL2IMAGE_DEPS_SHARED=OFF
# The sounds are all Ogg Vorbis.
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF
# FreeType with the drivers of the fonts shipped (TrueType; CFF in OpenType with the
# PostScript helpers it needs), the smooth renderer and the auto-hinter; no compressed,
# variable, colour, bitmap, SVG or Mac font support.
ft=$(ls -d "$src"/freetype-*/ | head -1)
cat >"$ft/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
for o in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS \
         FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG \
         TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
  grep -q "^#define $o\b" "$ft/include/freetype/config/ftoption.h" ||
    { echo "web-deps: FreeType's options have no $o any more" >&2; exit 1; }
  sed -i "s|^#define $o\b|/* #define $o */|" "$ft/include/freetype/config/ftoption.h"
done
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
touch "$prefix/.done"
rm -rf "$src"
echo "$prefix"
