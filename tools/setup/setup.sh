# Shared by ./start and ./check: installs the Debian packages that are missing,
# then configures and builds in build/. Sourced, not run.
set -euo pipefail

QUARVIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QUARVIX_BUILD="$QUARVIX_ROOT/build"

quarvix_install_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != "installed" ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Options before "--target" go to the configure step, the rest to the build.
quarvix_build() {
    local configure=() build=()
    while [ $# -gt 0 ] && [ "$1" != "--target" ]; do configure+=("$1"); shift; done
    build=("$@")
    cmake -S "$QUARVIX_ROOT" -B "$QUARVIX_BUILD" "${configure[@]}" >/dev/null
    cmake --build "$QUARVIX_BUILD" -j "$(nproc)" "${build[@]}"
}

QUARVIX_GAME_PACKAGES=(g++ cmake make pkg-config libsdl1.2-dev zlib1g-dev)
QUARVIX_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libsdl1.2-compat xvfb xauth xdotool
    x11-utils valgrind imagemagick netpbm python3-pil desktop-file-utils appstream clang-format
    groff-base git build-essential debhelper lintian emscripten chromium firefox-esr webkit2gtk-driver)
# The fuzz build (tools/fuzz/run): clang, and its runtimes of libFuzzer and the sanitizers.
QUARVIX_FUZZ_PACKAGES=(clang libclang-rt-14-dev libsdl1.2-compat)
# The browser build needs node and npm: Debian's, unless another node is on PATH
# (nodesource's brings its own npm and conflicts with Debian's npm package); and for
# SDL 1.2 from Debian's source package, dpkg-source (dpkg-dev) and make.
QUARVIX_WEB_PACKAGES=(emscripten python3 dpkg-dev make)
command -v node >/dev/null || QUARVIX_WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null || QUARVIX_WEB_PACKAGES+=(npm)
QUARVIX_TEST_PACKAGES+=("${QUARVIX_WEB_PACKAGES[@]}")
# The Windows build (packaging/windows) and its tests: MinGW-w64, SDL's source package
# (apt-get source needs dpkg-dev) and its make, zip; Wine runs it (64-bit only: no
# wine32).
QUARVIX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 dpkg-dev make zip unzip)
QUARVIX_TEST_PACKAGES+=("${QUARVIX_WINDOWS_PACKAGES[@]}" wine wine64)
# The reproducibility tests (tests/reproducible): the second build's clock moved on
# (faketime), and what differs between two builds shown (diffoscope, its smaller set
# of tools: the packages' own tools read the rest).
QUARVIX_TEST_PACKAGES+=(faketime diffoscope-minimal)
