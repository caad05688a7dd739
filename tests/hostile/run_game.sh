# Runs the real binary once, headless, in a working directory of its own; sourced
# by the hostile-file and failure-path scripts. Needs BIN, HOLD_SHIM, LIB
# (classic or compat), MODE (plain or valgrind) and SRC set by the caller; with
# FORK_SERVER_LIB (and SCRATCH) set too, the valgrind runs of one shell are served by
# one start of memcheck (see fork_server.c), and the shell calls stop_memcheck_server
# at its end.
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
    # Memcheck's verdicts, all kept: invalid accesses, uninitialised values, definite
    # leaks, each an error that makes the status VALGRIND_STATUS. Inlined frames in
    # reports are not worth a quarter of memcheck's start; and as a run is mostly
    # code run once, translating it in shorter pieces (no chasing of jumps) saves
    # another 5 to 8 %. The rest of the start (valgrind's own, glibc's detached
    # debug information, which no option skips, and the dynamic linker's work over
    # SDL's libraries) was 0.75 s of a 1.1 s run: with FORK_SERVER_LIB it is paid
    # once a shell, and each run is a fork before the game's initialisers.
    local memcheck=(valgrind -q --error-exitcode=$VALGRIND_STATUS --read-inline-info=no
                    --vex-guest-chase=no --leak-check=full --show-leak-kinds=definite
                    --errors-for-leak-kinds=definite)
    if [ "$MODE" = valgrind ] && [ -n "${FORK_SERVER_LIB:-}" ]; then
        served_run "$dir" "$@"
        return
    fi
    local tool=(timeout -k 5 "$PLAIN_LIMIT")
    [ "$MODE" = valgrind ] && tool=(timeout -k 5 "$VALGRIND_LIMIT" "${memcheck[@]}")
    status=0
    # The assignments exported in the subshell, not handed to env: the hostile sets
    # start the game by the thousand, and each process saved counts.
    (
        cd "$dir" || exit 125
        for assignment in "${env_args[@]}" "$@"; do export "$assignment"; done
        exec "${tool[@]}" "$BIN" >stdout 2>stderr
    ) || status=$?
}

# One run by the shell's memcheck fork server, started (again) when the run's
# environment of the whole game (env_args, the caller's) is not the server's: the
# libraries are loaded before the fork. Memcheck's report, in a log of the child's
# own, joins the run's stderr, where a fresh run would have written it.
served_run() {
    local dir=$1 pid log report
    shift
    status=125
    [ "${env_args[*]}" = "${MEMCHECK_SERVER_ENV:-}" ] || start_memcheck_server || return 0
    if printf '%s\0' "$dir" "$@" "" >&"${MEMCHECK_SERVER[1]}" &&
        read -r -t $((VALGRIND_LIMIT + 30)) -u "${MEMCHECK_SERVER[0]}" pid status; then
        log=$MEMCHECK_SERVER_LOGS/$pid
        if [ -s "$log" ]; then
            read_whole report "$log"
            printf '%s\n' "$report" >>"$dir/stderr"
        fi
    else
        # Its next answer could be this run's: the next run starts another server.
        status=125
        echo "memcheck's fork server gave no answer (see $MEMCHECK_SERVER_LOGS)" >>"$dir/stderr"
        kill "$MEMCHECK_SERVER_WAIT" 2>/dev/null
        stop_memcheck_server
    fi
}

start_memcheck_server() {
    stop_memcheck_server || return
    MEMCHECK_SERVER_LOGS=$SCRATCH/memcheck.$BASHPID
    mkdir -p "$MEMCHECK_SERVER_LOGS" || return
    # %p: each forked run gets a log of its own, named by its process id.
    coproc MEMCHECK_SERVER {
        for assignment in "${env_args[@]}"; do export "$assignment"; done
        export LD_PRELOAD="$FORK_SERVER_LIB:$LD_PRELOAD" QUARVIX_FORK_SERVER=1 \
            QUARVIX_FORK_SERVER_LIMIT=$VALGRIND_LIMIT
        exec "${memcheck[@]}" --log-file="$MEMCHECK_SERVER_LOGS/%p" "$BIN" \
            2>"$MEMCHECK_SERVER_LOGS/server.stderr"
    }
    MEMCHECK_SERVER_ENV="${env_args[*]}"
    MEMCHECK_SERVER_WAIT=$MEMCHECK_SERVER_PID
}

# Ends the server, if one runs; fails, saying why, if memcheck found errors before
# the game's main (which every run would have inherited) or the server failed.
stop_memcheck_server() {
    [ -n "${MEMCHECK_SERVER_WAIT:-}" ] || return 0
    local pid=$MEMCHECK_SERVER_WAIT ended=0
    MEMCHECK_SERVER_WAIT='' MEMCHECK_SERVER_ENV=''
    [ -z "${MEMCHECK_SERVER[1]:-}" ] || exec {MEMCHECK_SERVER[1]}>&-
    wait "$pid" || ended=$?
    [ "$ended" = 0 ] && return 0
    echo "FAIL memcheck's fork server: status $ended; its log:"
    sed 's/^/    /' "$MEMCHECK_SERVER_LOGS/$pid" "$MEMCHECK_SERVER_LOGS/server.stderr" | head -40
    return 1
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
