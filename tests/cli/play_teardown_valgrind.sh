#!/bin/bash
# The play state's teardown in the real binary, under valgrind's memcheck with each
# SDL 1.2 library: after a missing play picture (its message, status 1) and after
# Escape drained in the Loading pass (the whole set-up, then status 0). Space is held
# by the preload shim, so the game leaves the title in its first pass. Every end must
# release what the play state made: no invalid read, write or free, nothing
# definitely lost, and no block that the play state allocated reachable at exit.
# (The title picture stays loaded once the title is left; its blocks are ignored.)
#
# Usage: play_teardown_valgrind.sh BINARY SRCDIR SCRATCHDIR
set -u

binary=$(realpath "$1")
srcdir=$2
mkdir -p "$3"
scratch=$(realpath "$3")
shim="$(dirname "$binary")/tests/support/libquarvix_hold_space.so"
source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
compat_dir=$(quarvix_compat_dir) || exit 1

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
[ -f "$shim" ] || { echo "missing preload shim $shim"; exit 1; }

libraries=(classic compat)

# name|picture left out|key presses (pass:key)|exit status|standard output
cases=(
    "no-bullet3|bullet3.bmp||1|Can't load bullet image!"
    "no-nums|nums.bmp||1|Can't load number image!"
    # Escape in pass 2, the Loading pass: the whole set-up runs, then the loop ends
    # and the exit handler releases it all...
    "escape-loading||2:27|0|"
    # ...and the set-up gets as far as the last picture, as its absence shows.
    "escape-loading-no-destructions|destructions.bmp|2:27|1|Can't load destructions image!"
)

failures=0
for library in "${libraries[@]}"; do
    for c in "${cases[@]}"; do
        IFS='|' read -r name file keydowns expected_status message <<<"$c"
        run="$scratch/$library-$name"
        rm -rf "$run"
        mkdir -p "$run"
        cp -r "$srcdir/images" "$run/images"
        [ -z "$file" ] || rm "$run/images/$file"
        log="$run/valgrind.log"

        libpath=
        [ "$library" = compat ] && libpath=$compat_dir
        (
            cd "$run" &&
                SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH=$libpath \
                    LD_PRELOAD=$shim QUARVIX_SHIM_KEYDOWNS=$keydowns timeout 300 \
                    valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
                    --errors-for-leak-kinds=definite --num-callers=30 --log-file="$log" \
                    "$binary" >"$run/stdout" 2>"$run/stderr"
        )
        status=$?
        what="$library, $name"

        [ "$status" -eq "$expected_status" ] ||
            fail "$what: exit status $status, not $expected_status (99: valgrind found errors)"
        out=$(cat "$run/stdout")
        [ "$out" = "$message" ] || fail "$what: stdout was '$out', not '$message'"
        last_byte=$(tail -c 1 "$run/stdout" | od -An -c | tr -d ' ')
        [ "$last_byte" != '\n' ] || fail "$what: the message ends with a line end"
        grep -q 'ERROR SUMMARY: 0 errors' "$log" || fail "$what: memcheck errors, see $log"
        grep -q 'definitely lost: [1-9]' "$log" && fail "$what: memory definitely lost, see $log"
        # A loss record whose stack runs through the play state's set-up: something it
        # made is still allocated at exit.
        if awk '/ in loss record /{rec=1; buf=$0; next}
                rec && /^==[0-9]+== *$/ {rec=0; if (buf ~ /enterPlay|loadImage|Ship::Ship|createEnemies|createExplosions/) {print buf; found=1}; next}
                rec {buf = buf "\n" $0}
                END {exit found ? 0 : 1}' "$log" >"$run/play_blocks"; then
            fail "$what: blocks of the play state still allocated at exit:"
            head -40 "$run/play_blocks"
        fi
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "ok: ${libraries[*]}; ${#cases[@]} ends each"
