#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds SDL.dll for 64-bit Windows with MinGW-w64 from Debian's source package of
# classic SDL 1.2 (tools/setup/sdl_source.sh), and installs it into DIR/prefix. Only what
# the game and its replay driver use: video (the windib and directx drivers, and the
# dummy driver for headless runs), events, timers, files and joysticks (winmm's, for
# gamepads); no audio, CD-ROM or OpenGL. DIR/stamp records what was built (the source package and the
# configure options, which DIR/options holds alone); a second call with the same
# source and options reuses it. No link time goes into SDL.dll: the same source
# gives the same file.
#   windows/build_sdl.sh SOURCE_DIR DIR
# SOURCE_DIR is handed to tools/setup/sdl_source.sh (and may be shared with other builds).
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: windows/build_sdl.sh SOURCE_DIR DIR" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
src=$("$root/tools/setup/sdl_source.sh" "$1")
version=$(cat "$1/version")
mkdir -p "$2"
dir="$(cd "$2" && pwd)"
host=x86_64-w64-mingw32
options=(--host=$host --disable-static --enable-shared --disable-audio
    --enable-joystick
    --disable-cdrom --disable-video-opengl --enable-video-dummy
    LDFLAGS=-Wl,--no-insert-timestamp)

exec 8>"$dir/.lock"
flock 8
stamp="$version ${options[*]}"
if [ -f "$dir/stamp" ] && [ "$(cat "$dir/stamp")" = "$stamp" ] &&
    [ -f "$dir/prefix/bin/SDL.dll" ]; then
    exit 0
fi
if ! command -v $host-gcc >/dev/null; then
    echo "windows/build_sdl.sh: $host-gcc is missing (package gcc-mingw-w64-x86-64)" >&2
    exit 1
fi
rm -rf "$dir/build" "$dir/prefix" "$dir/stamp"
mkdir -p "$dir/build"
start=$(date +%s)
log="$dir/build.log"
(
    cd "$dir/build"
    "$src/configure" --prefix="$dir/prefix" "${options[@]}"
    make -j"$(nproc)"
    make install
) >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "windows/build_sdl.sh: building SDL for Windows failed (all of it in $log)" >&2
    exit 1
}
echo "${options[*]}" >"$dir/options"
echo "$stamp" >"$dir/stamp"
echo "SDL.dll built in $(($(date +%s) - start)) s ($version)"
