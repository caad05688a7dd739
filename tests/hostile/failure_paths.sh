#!/usr/bin/env bash
# Every fatal path of the real binary: SDL that can't start, a display mode that
# can't be set, each picture missing in turn, each nothrow allocation failing in turn.
# (Escape in each state, plain and under memcheck, is in tests/cli/cases.txt.)
#
#   failure_paths.sh BIN HOLD_SHIM FAIL_NEW_SHIM SRC SCRATCH plain|valgrind classic|compat
set -uo pipefail
BIN=$1 HOLD_SHIM=$2 FAIL_NEW_SHIM=$3 SRC=$4 SCRATCH=$5 MODE=$6 LIB=$7
source "$SRC/tests/hostile/run_game.sh"
GEN_DIR="$SCRATCH/pictures"
rm -rf "$SCRATCH" && mkdir -p "$GEN_DIR" || exit 1

failures=0 runs=0
# A fresh working directory holding every picture but the ones named.
workdir() {
    local dir="$SCRATCH/$1" p skip
    shift
    mkdir -p "$dir/images"
    for p in "${PICTURES[@]}"; do
        skip=0
        for s in "$@"; do [ "$s" = "$p" ] && skip=1; done
        [ $skip = 1 ] || cp "$SRC/tests/hostile/base.bmp" "$dir/images/$p.bmp"
    done
    echo "$dir"
}
check() {
    runs=$((runs + 1))
    if expect_outcome "$1" "$2"; then rm -rf "$1"; else failures=$((failures + 1)); fi
}

# SDL can't start: SDL's own text after the prefix, no line end, status 1.
dir=$(workdir no-driver)
run_game "$dir" SDL_VIDEODRIVER=nosuchdriver
runs=$((runs + 1))
got=$(cat "$dir/stdout")
if [ "$status" != 1 ] || [[ "$got" != "Can't init the SDL: "?* ]] || [[ "$got" == *$'\n'* ]] ||
    [ "$(tail -c 1 "$dir/stdout" | od -An -c | tr -d ' ')" = '\n' ]; then
    echo "FAIL no-driver: status $status, stdout '$got'"; failures=$((failures + 1))
fi

# The display mode can't be set: SDL's text (here the shim's) after the prefix.
dir=$(workdir no-video-mode)
run_game "$dir" QUARVIX_SHIM_FAIL_VIDEO_MODE=1
check "$dir" "Can't switch the video mode: refused by the test shim"

# Each picture missing in turn, the others in place.
for p in "${PICTURES[@]}"; do
    dir=$(workdir "missing-$p" "$p")
    run_game "$dir" QUARVIX_SHIM_KEYDOWNS=4:27
    check "$dir" "$(picture_message "$p")"
done

# Each nothrow allocation failing in turn: the ship, the enemies, the explosions.
# A fourth would be one the game doesn't make: the run goes on to Escape.
# Memcheck redirects operator new in every library, the shim's too, so these run
# only outside valgrind (the sanitizer build checks their teardown instead).
messages=("Can't allocate the player!" "Can't allocate enemies!" "Can't allocate explosions!" run)
nothrow_cases=(1 2 3 4)
[ "$MODE" = valgrind ] && nothrow_cases=()
for n in "${nothrow_cases[@]}"; do
    dir=$(workdir "nothrow-new-$n")
    PRELOAD="$HOLD_SHIM:$FAIL_NEW_SHIM" run_game "$dir" QUARVIX_FAIL_NOTHROW_NEW=$n \
        QUARVIX_NOTHROW_NEW_COUNT=count QUARVIX_SHIM_KEYDOWNS=6:27
    if [ $n = 4 ] && [ "$(cat "$dir/count" 2>/dev/null)" != 3 ]; then
        echo "FAIL nothrow-new-4: the game made $(cat "$dir/count" 2>/dev/null) nothrow allocations, not 3"
        failures=$((failures + 1))
    fi
    check "$dir" "${messages[$((n - 1))]}"
done

stop_memcheck_server || failures=$((failures + 1))
echo "failure paths on $LIB ($MODE): $runs runs"
echo "$((runs - failures)) passed, $failures failed"
[ "$failures" = 0 ]
