#!/usr/bin/env bash
# The real binary, headless, with the real pictures and keys pressed by the preload
# shim, under both SDL 1.2 libraries: F5 on the title saves it as the display shows
# it, and Escape ends the program with status 0 on the title, in the pass that leaves
# it and in the Loading pass, with nothing printed.
#
# Usage: startup_scripted_runs.sh BINARY SRCDIR SCRATCHDIR
set -uo pipefail

binary=$(realpath "$1") srcdir=$2 scratch=$3
build=$(dirname "$binary")
shim=$build/tests/support/libquarvix_hold_space.so
matcher=$build/tests/xwindow/title_pixels_match
source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
compat=$(quarvix_compat_dir) || exit 1
failures=0
ESCAPE=27 F5=286 SPACE=32

for need in "$shim" "$matcher"; do
    [ -e "$need" ] || { echo "FAIL: $need is missing"; exit 1; }
done
rm -rf "$scratch"
mkdir -p "$scratch"

# One run: name, library, keys held in every pass, "PASS:KEY,..." pressed.
runCase() {
    local name=$1 library=$2 held=$3 presses=$4
    dir=$scratch/$library/$name
    mkdir -p "$dir"
    cp -r "$srcdir/images" "$dir/"
    (
        cd "$dir"
        [ "$library" = compat ] && export LD_LIBRARY_PATH=$compat
        # The shim is built without the sanitizers; a sanitized game must accept it.
        export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
        SDL_VIDEODRIVER=dummy QUARVIX_SHIM_HOLD=$held QUARVIX_SHIM_KEYDOWNS=$presses \
            LD_PRELOAD=$shim exec timeout 60 "$binary" >stdout.bin 2>stderr.txt </dev/null
    )
    status=$?
    problems=()
    [ "$status" -eq 0 ] || problems+=("status $status, not 0")
    [ ! -s "$dir/stdout.bin" ] || problems+=("printed [$(cat "$dir/stdout.bin")]")
}

report() {
    local what=$1
    if [ ${#problems[@]} -gt 0 ]; then
        echo "FAIL $what: ${problems[*]}"
        sed 's/^/     stderr: /' "$dir/stderr.txt"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

for library in classic compat; do
    # Pass 1 draws the title; F5 drained in pass 2 saves it before pass 2 draws again.
    runCase f5_then_escape "$library" "" "2:$F5,3:$ESCAPE"
    if ! verdict=$("$matcher" "$dir/images/splash.bmp" "$dir/screenshot.bmp"); then
        problems+=("screenshot.bmp is not the title picture: $verdict")
    fi
    report "$library F5 on the title saves it, then Escape"

    runCase escape_in_first_pass "$library" "" "1:$ESCAPE"
    [ ! -e "$dir/screenshot.bmp" ] || problems+=("a screenshot without F5")
    report "$library Escape in the first pass"

    # Space held from the start: pass 1 leaves the title, and ends the run in Loading.
    runCase escape_leaving_title "$library" "$SPACE" "1:$ESCAPE"
    report "$library Escape in the pass that leaves the title"

    # Pass 2 is the Loading pass: play is set up and then torn down by the exit handler.
    runCase escape_while_loading "$library" "$SPACE" "2:$ESCAPE"
    report "$library Escape in the Loading pass"
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
