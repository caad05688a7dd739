#!/usr/bin/env bash
# The Debian packages each part of the project needs, and the two steps ./start,
# ./check and the fuzz scripts share: installing what is missing, and configuring and
# building in build/. Sourced, it leaves the caller's shell options as they were; its
# functions return a failure for the caller to act on. Run, it only tells:
#   tools/setup/setup.sh --list    each purpose's packages, and which are missing

QUARVIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QUARVIX_BUILD="$QUARVIX_ROOT/build"

# ---- The packages, one list a purpose ----

# The game: its build and the SDL 1.2 it runs on (./start).
QUARVIX_GAME_PACKAGES=(g++ cmake make pkg-config libsdl1.2-dev zlib1g-dev)

# The tests on the desktop: GoogleTest and the benchmarks, the second SDL 1.2 library
# (sdl12-compat), real windows under Xvfb, valgrind, the tools players make pictures
# with, the desktop file and metainfo validators, the layout check, the manual page,
# and the Debian package's build and lint.
QUARVIX_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libsdl1.2-compat xvfb xauth xdotool
    x11-utils valgrind imagemagick netpbm python3-pil desktop-file-utils appstream clang-format
    groff-base git build-essential debhelper lintian)

# The browser version (./start web): Emscripten, and for SDL 1.2 from Debian's source
# package, dpkg-source (dpkg-dev) and make; zopfli, which packs the site's gzip
# smaller than zlib can, and terser (node-terser), which shortens its scripts; node
# and npm are Debian's, unless another node is on PATH (nodesource's brings its own
# npm and conflicts with Debian's npm).
QUARVIX_WEB_PACKAGES=(emscripten python3 dpkg-dev make zopfli node-terser)
command -v node >/dev/null || QUARVIX_WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null || QUARVIX_WEB_PACKAGES+=(npm)
# ... and the browsers its page tests drive (./check).
QUARVIX_WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver)

# The Windows version (packaging/windows): MinGW-w64, SDL's source package (apt-get
# source needs dpkg-dev) and its make, zip; and Wine, which runs it in the tests
# (64-bit only: no wine32).
QUARVIX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 dpkg-dev make zip unzip wine wine64)

# Fuzzing (tools/fuzz/run): clang, and its runtimes of libFuzzer and the sanitizers.
QUARVIX_FUZZ_PACKAGES=(clang libclang-rt-14-dev libsdl1.2-compat)

# The reproducibility tests (tests/reproducible): the second build's clock moved on
# (faketime), and what differs between two builds shown (diffoscope, its smaller set
# of tools: the packages' own tools read the rest).
QUARVIX_REPRODUCIBLE_PACKAGES=(faketime diffoscope-minimal)

# Every list above, as "purpose:ARRAY" for --list.
QUARVIX_PACKAGE_LISTS=("game:QUARVIX_GAME_PACKAGES" "tests:QUARVIX_TEST_PACKAGES"
    "browser:QUARVIX_WEB_PACKAGES" "browser tests:QUARVIX_WEB_TEST_PACKAGES"
    "Windows:QUARVIX_WINDOWS_PACKAGES" "fuzzing:QUARVIX_FUZZ_PACKAGES"
    "reproducibility tests:QUARVIX_REPRODUCIBLE_PACKAGES")

# ---- The steps ----

# Prints, one a line, those of the packages named that are not installed.
quarvix_missing_packages() {
    local pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]; then
            echo "$pkg"
        fi
    done
}

quarvix_install_packages() {
    local missing=() sudo=()
    mapfile -t missing < <(quarvix_missing_packages "$@")
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q || return
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# Options before "--target" go to the configure step, the rest to the build.
quarvix_build() {
    local configure=() build=()
    while [ $# -gt 0 ] && [ "$1" != "--target" ]; do
        configure+=("$1")
        shift
    done
    build=("$@")
    cmake -S "$QUARVIX_ROOT" -B "$QUARVIX_BUILD" "${configure[@]}" >/dev/null || return
    cmake --build "$QUARVIX_BUILD" -j "$(nproc)" "${build[@]}"
}

# One list's packages and which of them are missing: PURPOSE ARRAY_NAME.
quarvix_list_one() {
    local -n packages="$2"
    local missing=()
    echo "$1: ${packages[*]}"
    mapfile -t missing < <(quarvix_missing_packages "${packages[@]}")
    echo "    missing: ${missing[*]:-none}"
}

# What ./check would install, list by list; installs nothing.
quarvix_list_packages() {
    local entry
    for entry in "${QUARVIX_PACKAGE_LISTS[@]}"; do
        quarvix_list_one "${entry%%:*}" "${entry#*:}"
    done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ $# -eq 1 ] && [ "$1" = --list ]; then
        quarvix_list_packages
    else
        echo "usage: $0 --list  (or source it, as ./start and ./check do)" >&2
        exit 2
    fi
fi
