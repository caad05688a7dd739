# Runs the real binary once, headless, in a working directory of its own; sourced
# by the hostile-file and failure-path scripts. Needs BIN, HOLD_SHIM, LIB
# (classic or compat), MODE (plain or valgrind) and SRC set by the caller.
#
#   run_game DIR [VAR=value...]   runs quarvix in DIR with the extra environment,
#                                 leaves DIR/stdout and DIR/stderr, sets $status.
#   expect_outcome DIR WANT       WANT is "run" (status 0, nothing printed), a
#                                 message (printed exactly, status 1), or
#                                 "either:MESSAGE"; prints why not and fails.

source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
COMPAT_DIR=$(quarvix_compat_dir) || exit 1
VALGRIND_STATUS=99
# Seconds: far above any honest run (under valgrind several times slower to start),
# far below a hang.
PLAIN_LIMIT=10
VALGRIND_LIMIT=90

run_game() {
    local dir=$1
    shift
    # The shim's own clock: these runs check what the game makes of its pictures,
    # not its pace, so no pass burns its 40 ms busy-waiting (tests/cli and the real
    # windows run on SDL's clock).
    local env_args=(SDL_VIDEODRIVER=dummy "LD_PRELOAD=${PRELOAD:-$HOLD_SHIM}" QUARVIX_SHIM_CLOCK=reads)
    # A sanitizer build: its runtime need not come first when a shim is preloaded.
    env_args+=("ASAN_OPTIONS=verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}")
    if [ "$LIB" = compat ]; then
        env_args+=("LD_LIBRARY_PATH=$COMPAT_DIR")
    fi
    local tool=(timeout -k 5 "$PLAIN_LIMIT")
    if [ "$MODE" = valgrind ]; then
        # Inlined frames in reports are not worth a quarter of the start-up time; and
        # as a run is mostly start-up, code run once, translating it in shorter
        # pieces (no chasing of jumps) saves another 5 to 8 %.
        tool=(timeout -k 5 "$VALGRIND_LIMIT" valgrind -q --error-exitcode=$VALGRIND_STATUS
              --read-inline-info=no --vex-guest-chase=no
              --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite)
    fi
    status=0
    # The assignments exported in the subshell, not handed to env: the hostile sets
    # start the game by the thousand, and each process saved counts.
    (
        cd "$dir" || exit 125
        for assignment in "${env_args[@]}" "$@"; do export "$assignment"; done
        exec "${tool[@]}" "$BIN" >stdout 2>stderr
    ) || status=$?
}

# Sets the variable named $1 to the whole of file $2, as $(<file) would (trailing line
# ends dropped), without a process.
read_whole() {
    local -n into=$1
    into=
    IFS= read -r -d '' into <"$2" || true
    while [[ $into == *$'\n' ]]; do into=${into%$'\n'}; done
}

expect_outcome() {
    local dir=$1 want=$2 got
    read_whole got "$dir/stdout"
    case $status in
        124 | 137) echo "FAIL $dir: no end within the time limit (hang)"; return 1 ;;
        "$VALGRIND_STATUS") echo "FAIL $dir: memcheck found errors:"; sed 's/^/    /' "$dir/stderr" | head -40; return 1 ;;
    esac
    if [ "$status" -gt 128 ]; then
        echo "FAIL $dir: killed by signal $((status - 128))"
        return 1
    fi
    local run_ok=0 refused_ok=0
    [ "$status" = 0 ] && [ -z "$got" ] && run_ok=1
    case $want in
        run) refused_ok=0 ;;
        either:*) [ "$status" = 1 ] && [ "$got" = "${want#either:}" ] && refused_ok=1 ;;
        *) run_ok=0; [ "$status" = 1 ] && [ "$got" = "$want" ] && refused_ok=1 ;;
    esac
    if [ $run_ok = 1 ] || [ $refused_ok = 1 ]; then
        return 0
    fi
    echo "FAIL $dir: wanted '$want', got status $status and stdout '$got'"
    sed 's/^/    /' "$dir/stderr" | head -20
    return 1
}

# Each picture the game reads and its message, from the one table of missing pictures.
# (Exported: the hostile runs call picture_message in subshells of their own.)
MISSING_PICTURES_TABLE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/missing_pictures.table"
export MISSING_PICTURES_TABLE
picture_message() {
    awk -F' *[|] *' -v want="$1.bmp" '!/^#/ && $1 == want { print $3 }' "$MISSING_PICTURES_TABLE"
}

mapfile -t PICTURES < <(awk -F' *[|] *' '!/^#/ && NF == 3 { sub(/[.]bmp$/, "", $1); print $1 }' \
    "$MISSING_PICTURES_TABLE")
[ ${#PICTURES[@]} -gt 0 ] || { echo "FAIL: no pictures in $MISSING_PICTURES_TABLE"; exit 1; }
