#!/usr/bin/env bash
# The Debian package: builds it with packaging/deb, runs lintian on it, reads its
# control fields, unpacks it with dpkg-deb -x into a scratch root (nothing is
# installed into this machine) and starts the unpacked launcher there, headless.
# With a run file of this tree's build (tests/runs), its viewer plays that too.
#   deb_test.sh SOURCE_DIR SCRATCH_DIR [RUN]
set -euo pipefail

src=$1 scratch=$2 desktop_run=${3-}
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }
for tool in dpkg-buildpackage dh lintian dpkg-deb; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
source "$(dirname "${BASH_SOURCE[0]}")/running_game.sh"

rm -rf "$scratch"
mkdir -p "$scratch/out"
scratch_launch_setup "$scratch"
# The package's build runs QUARVIX_JOBS compilers at once (CTest's PROCESSORS for the
# test), never more than the machine has cores.
jobs=${QUARVIX_JOBS:-1}
[ "$jobs" -le "$(nproc)" ] || jobs=$(nproc)
deb=$(DEB_BUILD_OPTIONS=parallel=$jobs "$src/packaging/deb" "$scratch/out") ||
    fail "packaging/deb failed"
version=$(sed -n 's/^project(quarvix VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$deb" = "$scratch/out/quarvix_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] ||
    fail "the package is $deb"

# No error and no warning; a tag of lower rank must be overridden in the package,
# so whatever lintian still shows is a fault too.
status=0
lintian --fail-on error,warning --info --pedantic "$deb" >"$scratch/lintian.out" 2>&1 || status=$?
tags=$(grep -v '^running with root privileges' "$scratch/lintian.out" || true)
[ "$status" = 0 ] || fail "lintian, status $status: $tags"
[ -z "$tags" ] || fail "lintian tags not overridden: $tags"

# Control fields that dpkg-shlibdeps does not check for us.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Recommends)" = libsdl1.2-compat ] || fail "recommends $(field Recommends)"
[[ "$(field Depends)" =~ (^|,\ )libsdl1\.2debian\ \(\>=\ [^\)]+\)\ \|\ libsdl1\.2-compat-shim(,|$) ]] ||
    fail "depends: $(field Depends); either SDL 1.2 library must do"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "maintainer $(field Maintainer)"
# No maintainer scripts: installing or removing the package touches nothing but its
# own files, least of all what players keep in their home directories.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./$|^\./(control|md5sums)$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts or more: $scripts"

# --- what lands where ------------------------------------------------------------

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/quarvix usr/libexec/quarvix/quarvix usr/games/quarvix-runs \
    usr/libexec/quarvix/quarvix-runs; do
    [ -x "$root/$f" ] || fail "$f is not in the package, or not executable"
done
for f in "$src"/images/*.bmp; do
    cmp -s "$f" "$root/usr/share/games/quarvix/images/${f##*/}" ||
        fail "picture ${f##*/} is not in /usr/share/games/quarvix/images as it is in the tree"
done
for f in usr/share/applications/org.quarvix.Quarvix.desktop \
    usr/share/metainfo/org.quarvix.Quarvix.metainfo.xml usr/share/man/man6/quarvix.6.gz \
    usr/share/man/man6/quarvix-runs.6.gz \
    usr/share/icons/hicolor/{32x32,48x48,64x64,128x128}/apps/org.quarvix.Quarvix.png \
    usr/share/doc/quarvix/copyright usr/share/doc/quarvix/changelog.gz; do
    [ -f "$root/$f" ] || fail "$f is not in the package"
done
# The manual page tells where this layout keeps the pictures.
zcat "$root/usr/share/man/man6/quarvix.6.gz" | grep -q 'share/games/quarvix/images' ||
    fail "the manual page names another place for the pictures"

# --- the unpacked launcher, headless ---------------------------------------------

home="$scratch/home"
start_game "$scratch/game.log" "$root/usr/games/quarvix" HOME="$home"
if ! wait_game_mapped "$root/usr/libexec/quarvix/quarvix"; then
    stop_game
    fail "the unpacked game did not start: $(cat "$scratch/game.log")"
fi
library=$(sdl_library) cwd=$(readlink "/proc/$GAME_PID/cwd")
stop_game
# ./check installs sdl12-compat, so the launcher must have chosen it.
[ "$library" = compat ] || fail "the unpacked game runs on the $library library"
[ "$cwd" = "$home/.local/share/quarvix" ] || fail "the game ran in $cwd"
[ "$(readlink "$home/.local/share/quarvix/images")" = "$(readlink -f "$root/usr/share/games/quarvix/images")" ] ||
    fail "the images link points at $(readlink "$home/.local/share/quarvix/images")"
launch_dir_untouched || fail "the launcher wrote into its working directory: $(ls -A "$LAUNCH_DIR")"

# --- the unpacked viewer of runs, headless -----------------------------------------

# A run file named relative to where the player is: the launcher must leave the
# viewer there, and tell it where the pictures are.
if [ -n "$desktop_run" ]; then
    mkdir -p "$scratch/player"
    cp "$desktop_run" "$scratch/player/run.qrun"
    (cd "$scratch/player" && HOME="$home" SDL_VIDEODRIVER=dummy timeout 120 \
        "$root/usr/games/quarvix-runs" play run.qrun --no-pace) >"$scratch/viewer.log" 2>&1 ||
        fail "the unpacked viewer, status $?: $(cat "$scratch/viewer.log")"
    grep -q "ended as the run did" "$scratch/viewer.log" || fail "$(cat "$scratch/viewer.log")"
fi
echo "deb test passed"
