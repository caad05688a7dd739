#!/usr/bin/env bash
# Builds Debian's SDL 1.2 for wasm once and keeps it under the build tree; later
# builds reuse it while its stamp (the package, the compiler and the options) holds.
#   web/port/sdl_for_wasm.sh WORK JOBS
# SDL's source is Debian's own source package (tools/setup/sdl_source.sh), unpacked into
# $QUARVIX_SDL_SOURCE (default: WORK/sdl-source). Prints three lines: the install
# prefix (include/, lib/), the unpacked source and the package's name and version.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$1"
jobs="$2"

# The dummy video driver only (the page shows the frames itself and feeds the input
# to the platform table), no audio, joystick, CD, threads, shared objects or
# assembly, which the game doesn't use or the browser doesn't have.
sdl_options=(--host=i686-pc-linux-gnu --disable-shared --enable-static --enable-video-dummy
    --disable-audio --disable-joystick --disable-cdrom --disable-threads --disable-loadso
    --disable-assembly --disable-video-x11 --disable-video-dga --disable-dga
    --disable-video-fbcon --disable-video-directfb --disable-video-aalib --disable-video-caca
    --disable-video-ggi --disable-video-svga --disable-video-opengl --disable-input-events
    --disable-input-tslib --disable-pulseaudio --disable-esd --disable-alsa --disable-nas
    --disable-oss --disable-arts --disable-pth --disable-rpath)
sdl_source="$("$root/tools/setup/sdl_source.sh" "${QUARVIX_SDL_SOURCE:-$work/sdl-source}")"
sdl_package="$(cat "$(dirname "$(dirname "$sdl_source")")/version")"
sdl="$work/sdl"
sdl_prefix="$sdl/prefix"
fill="$root/web/port/sdl_fill.h"
# Wasm's vector instructions, which every current browser has, and the display's
# clear as vector stores (sdl_fill.h). Not bulk memory: SDL's run-length blits
# copy thousands of short runs a frame, each of which would become a call out of wasm.
sdl_cflags="-O2 -msimd128 -include $fill"
# configure's checks, a few hundred compiles and links with emcc, need not optimise:
# each optimised link costs a run of the wasm optimiser and of the JavaScript
# minifier. Their answers are the same either way (the same SDL_config.h, Makefile
# and sdl-config), and make compiles with the flags above.
sdl_probe_cflags="${sdl_cflags#-O2 }"
# sed, not head: head would leave emcc writing into a closed pipe, which fails the
# pipeline now and then.
sdl_wanted="$sdl_package $(emcc --version | sed -n 1p) $sdl_cflags $(md5sum <"$fill") ${sdl_options[*]}"
if [ ! -f "$sdl_prefix/lib/libSDL.a" ] || [ "$(cat "$sdl/stamp" 2>/dev/null)" != "$sdl_wanted" ]; then
    echo "Building $sdl_package for wasm in $sdl" >&2
    rm -rf "$sdl/build" "$sdl_prefix" "$sdl/stamp"
    mkdir -p "$sdl/build"
    (cd "$sdl/build" && CFLAGS="$sdl_probe_cflags" emconfigure "$sdl_source/configure" \
        --prefix="$sdl_prefix" "${sdl_options[@]}") >"$sdl/configure.log" 2>&1 || {
        tail -n 40 "$sdl/configure.log" >&2
        echo "web/port/sdl_for_wasm.sh: SDL's configure failed (whole log: $sdl/configure.log)" >&2
        exit 1
    }
    (cd "$sdl/build" && emmake make -j "$jobs" CFLAGS="$sdl_cflags" &&
        emmake make install CFLAGS="$sdl_cflags") >"$sdl/make.log" 2>&1 || {
        tail -n 40 "$sdl/make.log" >&2
        echo "web/port/sdl_for_wasm.sh: SDL's build failed (whole log: $sdl/make.log)" >&2
        exit 1
    }
    echo "$sdl_wanted" >"$sdl/stamp"
fi
printf '%s\n' "$sdl_prefix" "$sdl_source" "$sdl_package"
