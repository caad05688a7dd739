#!/usr/bin/env bash
# Installs the build as a packager would (a prefix, and DESTDIR staging), checks what
# lands where and that the desktop files pass Debian's validators, then runs the
# installed launcher: in a real window under Xvfb it must give the game the installed
# pictures and a writable working directory, and headless its own refusals are tried.
#   install_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR APP_ID
set -euo pipefail

build=$1 src=$2 scratch=$3 app_id=$4
caption="Quarvix - GFX and Code by Morvash"

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }
for tool in Xvfb xdpyinfo flock xdotool desktop-file-validate appstreamcli convert compare identify timeout; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

rm -rf "$scratch"
mkdir -p "$scratch"
source "$src/tests/packaging/scratch_launch.sh"
scratch_launch_setup "$scratch"
# Spaces on purpose: every path the launcher handles must survive them.
prefix="$scratch/prefix with space"
stage="$scratch/stage dir"

source "$src/tests/support/wait_for.sh"

# --- what is installed, and where --------------------------------------------------

check_tree() {
    local root=$1 f size
    [ -x "$root/bin/quarvix" ] || fail "no launcher in $root/bin"
    [ -x "$root/libexec/quarvix/quarvix" ] || fail "no game program in $root/libexec/quarvix"
    [ -x "$root/bin/quarvix-runs" ] || fail "no viewer launcher in $root/bin"
    [ -x "$root/libexec/quarvix/quarvix-runs" ] || fail "no viewer in $root/libexec/quarvix"
    for f in "$src"/images/*.bmp; do
        cmp -s "$f" "$root/share/quarvix/images/${f##*/}" ||
            fail "picture ${f##*/} not installed as it is in the tree"
    done
    for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
        share/man/man6/quarvix.6 share/man/man6/quarvix-runs.6; do
        [ -f "$root/$f" ] || fail "$f not installed"
    done
    for size in 32 48 64 128; do
        [ -f "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png" ] ||
            fail "no $size x $size icon"
    done
}

cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "$prefix"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$stage/usr"
[ ! -e "$stage/bin" ] || fail "DESTDIR install put files outside the prefix"

# --- the desktop files ---------------------------------------------------------------

desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
    fail "desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo does not validate"
# The staged tree as a whole: metainfo, desktop entry and icons that belong together.
appstreamcli validate-tree --no-net "$stage" || fail "the staged tree does not validate"
# groff names every problem it finds on standard error; there must be none.
if command -v groff >/dev/null; then
    for page in quarvix quarvix-runs; do
        man_warnings=$(groff -man -ww -z "$prefix/share/man/man6/$page.6" 2>&1)
        [ -z "$man_warnings" ] || fail "manual page $page: $man_warnings"
    done
else
    echo "groff is not installed (groff-base): the manual page is not checked" >&2
fi

# Each icon is the ship, grown by a whole factor and centred on a transparent square:
# cut out and sampled back down it must give the ship's pixels again, with exactly its
# opaque pixels, and nothing opaque outside it.
ship="$src/images/ship.bmp"
read -r ship_w ship_h < <(identify -format '%w %h\n' "$ship")
# The alpha channel drawn as a mask, white where opaque: its mean counts the pixels.
opaque_pixels() { convert "$@" -alpha extract -format '%[fx:round(mean*w*h)]' info:; }
ship_opaque=$(opaque_pixels "$ship" -alpha off -transparent magenta)
for size in 32 48 64 128; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] ||
        fail "$size x $size icon is not a PNG of that size"
    # Deflated: a square of a few flat colours takes well under a byte a pixel, where
    # the pixels as they are take four.
    bytes=$(stat -c %s "$icon")
    [ "$bytes" -lt $((size * size)) ] ||
        fail "$size x $size icon takes $bytes bytes: its pixels are not compressed"
    k=$((size / (ship_w > ship_h ? ship_w : ship_h)))
    [ "$k" -ge 1 ] || continue
    ox=$(((size - ship_w * k) / 2)) oy=$(((size - ship_h * k) / 2))
    diff=$(convert "$icon" -background magenta -flatten -crop "$((ship_w * k))x$((ship_h * k))+$ox+$oy" \
        +repage -sample "${ship_w}x$ship_h!" "$ship" -alpha off -metric AE -compare -format '%[distortion]' info:)
    [ "$diff" = 0 ] || fail "$size x $size icon: $diff pixels differ from the ship"
    opaque=$(opaque_pixels "$icon")
    [ "$opaque" = $((ship_opaque * k * k)) ] ||
        fail "$size x $size icon: $opaque opaque pixels, the ship scaled makes $((ship_opaque * k * k))"
done

# --- the launcher in a real window ---------------------------------------------------

xvfb_pid=
game_pid=
finish() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"
start_x_server 1024x768x24 "$scratch/xvfb.log" || fail "no X server: $(cat "$scratch/xvfb.log")"
xvfb_pid=$XVFB_PID

home="$scratch/home with space"
data="$home/.local/share/quarvix"
mkdir -p "$data"
# A link to the pictures of another installation that is still there: the launcher
# must point it at this one, and put nothing into the other's directory.
mkdir -p "$scratch/other install/images"
ln -s "$scratch/other install/images" "$data/images"

# A sanitizer build under X: fast unwinding and no leak check, as the xwindow tests
# explain (slow unwinding deadlocks once Mesa registers its compiled code, which
# sdl12-compat, the launcher's pick, loads). The headless runs keep both.
sanitizer_env=()
program_libs=$(ldd "$prefix/libexec/quarvix/quarvix")
if [[ $program_libs == *libasan* ]]; then
    sanitizer_env=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:fast_unwind_on_malloc=1"
        "LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=1")
fi
# exec: game_pid is the game's own, for the clean-up to end it; and without the X
# server lock, which a game left behind would hold from every other real-window test.
(cd "$LAUNCH_DIR" && exec env -u XDG_DATA_HOME "${LAUNCH_ENV[@]}" HOME="$home" "${sanitizer_env[@]}" \
    "$prefix/bin/quarvix" \
    >"$scratch/game.out" 2>&1 9>&-) &
game_pid=$!
window_shown() { xdotool search --name "^$caption\$" >/dev/null 2>&1; }
wait_for 10 window_shown || fail "no game window: $(cat "$scratch/game.out")"
# F5 saves the display into the working directory: it must be the player's one, and
# show the installed title picture (until the title pass draws, it is still black).
title_saved() {
    xdotool key F5
    [ -f "$data/screenshot.bmp" ] &&
        [ "$(compare -metric AE "$data/screenshot.bmp" "$src/images/splash.bmp" null: 2>&1)" = 0 ]
}
wait_for 10 title_saved || fail "no screenshot of the title in $data"
xdotool key Escape
game_exited() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 10 game_exited || fail "the game did not end on Escape"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" = 0 ] || fail "exit status $status after Escape: $(cat "$scratch/game.out")"
installed_images=$(readlink -f "$prefix/share/quarvix/images")
[ "$(readlink "$data/images")" = "$installed_images" ] ||
    fail "images link points at $(readlink "$data/images")"
[ -z "$(ls -A "$scratch/other install/images")" ] || fail "the other installation's pictures changed"

# --- the launcher's own refusals, headless -------------------------------------------

# No display at all: with one, SDL 2 under sdl12-compat also opens D-Bus, whose
# library keeps memory past SDL_Quit that the sanitizer build would call a leak.
unset DISPLAY
export SDL_VIDEODRIVER=dummy
# Runs a launcher with the settings given, in the scratch folder; sets out and status.
run_launcher() {
    local launcher=$1
    shift
    status=0
    out=$(cd "$LAUNCH_DIR" && env "${LAUNCH_ENV[@]}" "$@" timeout 10 "$launcher" 2>&1) || status=$?
}
# Fails unless that run ended with the status and printed what matches the pattern.
expect_run() {
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    if [ "$status" != "$1" ] || [[ "$out" != $2 ]]; then
        fail "$3: status $status, output: $out"
    fi
}

# A real images directory of the player's own is kept and played with: here it is
# empty, so the game itself says its title picture is missing, and which file.
own="$scratch/own pictures/quarvix"
mkdir -p "$own/images"
run_launcher "$stage/usr/bin/quarvix" XDG_DATA_HOME="$scratch/own pictures" HOME="$scratch/no home"
expect_run 1 "images/splash.bmp: missing*Can't load splash screen image!" "own images directory"
[ ! -e "$scratch/no home" ] || fail "HOME was used though XDG_DATA_HOME was set"
if [ ! -d "$own/images" ] || [ -L "$own/images" ]; then fail "own images directory was replaced"; fi

# A link left by an installation that is gone is pointed anew. A video driver that
# does not exist makes the game end at once, after the launcher has done its part.
gone="$scratch/home4/.local/share/quarvix"
mkdir -p "$gone"
ln -s "$scratch/gone/images" "$gone/images"
run_launcher "$prefix/bin/quarvix" HOME="$scratch/home4" SDL_VIDEODRIVER=none-such
expect_run 1 "Can't init the SDL: *" "stale link"
[ "$(readlink "$gone/images")" = "$installed_images" ] || fail "stale link not pointed anew"

# A relative XDG_DATA_HOME is ignored for ~/.local/share; a file in the link's place
# is refused and kept.
mkdir -p "$scratch/home2/.local/share/quarvix"
echo mine >"$scratch/home2/.local/share/quarvix/images"
run_launcher "$stage/usr/bin/quarvix" XDG_DATA_HOME=relative/dir HOME="$scratch/home2"
expect_run 1 "*is in the way*" "file in the way"
[ "$(cat "$scratch/home2/.local/share/quarvix/images")" = mine ] || fail "file in the way was changed"
launch_dir_untouched || fail "relative XDG_DATA_HOME was used: $(ls -A "$LAUNCH_DIR")"

# Without its pictures the staged installation says so, naming its own staged path.
mv "$stage/usr/share/quarvix/images" "$stage/usr/share/quarvix/moved"
run_launcher "$stage/usr/bin/quarvix" HOME="$scratch/home3"
expect_run 1 "*pictures are missing: $stage/usr/bin/../share/quarvix/images" "missing pictures"
[ ! -e "$scratch/home3" ] || fail "a data directory was made without pictures"

launch_dir_untouched || fail "a launcher wrote into its working directory: $(ls -A "$LAUNCH_DIR")"
echo "install test passed"
