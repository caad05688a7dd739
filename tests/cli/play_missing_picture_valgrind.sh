#!/bin/bash
# The real binary with one play picture missing, run under valgrind's memcheck with
# each SDL 1.2 library. Space is held by the preload shim, so the game leaves the
# title and sets up play; the missing picture must end it with its message and
# status 1, and the exit handler must release every play picture loaded before it:
# no invalid read, write or free, nothing definitely lost, and no block that the
# play state allocated left reachable at exit. (The title picture stays loaded once
# the title is left; its blocks are SDL's and the game's to keep, and are ignored.)
#
# Usage: play_missing_picture_valgrind.sh BINARY SRCDIR SCRATCHDIR
set -u

binary=$(realpath "$1")
srcdir=$2
mkdir -p "$3"
scratch=$(realpath "$3")
shim="$(dirname "$binary")/tests/support/libquarvix_hold_space.so"
compat_dir=/usr/lib/x86_64-linux-gnu/sdl12-compat

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
[ -f "$shim" ] || { echo "missing preload shim $shim"; exit 1; }

libraries=(classic)
[ -e "$compat_dir/libSDL-1.2.so.0" ] && libraries+=(compat)

# file|message printed when it can't be loaded
cases=(
    "bullet3.bmp|Can't load bullet image!"
    "nums.bmp|Can't load number image!"
)

failures=0
for library in "${libraries[@]}"; do
    for c in "${cases[@]}"; do
        file=${c%%|*}
        message=${c#*|}
        run="$scratch/$library-${file%.bmp}"
        rm -rf "$run"
        mkdir -p "$run"
        cp -r "$srcdir/images" "$run/images"
        rm "$run/images/$file"
        log="$run/valgrind.log"

        libpath=
        [ "$library" = compat ] && libpath=$compat_dir
        (
            cd "$run" &&
                SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH=$libpath \
                    LD_PRELOAD=$shim timeout 300 \
                    valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
                    --errors-for-leak-kinds=definite --num-callers=30 --log-file="$log" \
                    "$binary" >"$run/stdout" 2>"$run/stderr"
        )
        status=$?
        what="$library, $file missing"

        [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1 (99: valgrind found errors)"
        out=$(cat "$run/stdout")
        [ "$out" = "$message" ] || fail "$what: stdout was '$out', not '$message'"
        [ "$(tail -c 1 "$run/stdout" | od -An -c | tr -d ' ')" != '\n' ] ||
            fail "$what: the message ends with a line end"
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
echo "ok: ${libraries[*]}; ${#cases[@]} missing pictures each"
