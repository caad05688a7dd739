#!/usr/bin/env bash
# Memcheck's fork server keeps each run its own: one server serves runs with a fault
# planted in one of them at a time (see planted_fault.c), and memcheck must find each
# fault in its run alone, with the status and report a fresh run would give; a run
# that hangs is killed at the time limit, and the server goes on serving.
#
#   fork_server_test.sh BIN HOLD_SHIM FORK_SERVER_LIB PLANTED_FAULT SRC SCRATCH classic|compat
set -uo pipefail
BIN=$1 HOLD_SHIM=$2 FORK_SERVER_LIB=$3 PLANTED=$4 SRC=$5 SCRATCH=$6 LIB=$7 MODE=valgrind
source "$SRC/tests/hostile/run_game.sh"
# Seconds: an honest run here is at most about one of CPU; the hang waits this long.
VALGRIND_LIMIT=10
PRELOAD="$HOLD_SHIM:$PLANTED"
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" || exit 1

# NAME | QUARVIX_PLANT_FAULT (- for none) | status | memcheck's words on stderr (- for none)
rows='
clean-first      | -             | 0   | -
leak             | leak          | 99  | definitely lost
clean-after-leak | -             | 0   | -
read             | read          | 99  | Invalid read of size 1
uninitialised    | uninitialised | 99  | Conditional jump or move depends on uninitialised value
missing-splash   | -             | 1   | -
hang             | hang          | 124 | -
clean-last       | -             | 0   | -
'
failures=0 server=
while IFS='|' read -r name fault want words; do
    name=${name// /} fault=${fault// /} want=${want// /}
    words=$(sed 's/^ *//; s/ *$//' <<<"$words")
    [ -n "$name" ] || continue
    dir=$SCRATCH/$name
    mkdir -p "$dir/images"
    for p in "${PICTURES[@]}"; do cp "$SRC/tests/hostile/base.bmp" "$dir/images/$p.bmp"; done
    wantOut=
    if [ "$name" = missing-splash ]; then
        rm "$dir/images/splash.bmp"
        wantOut=$(picture_message splash)
    fi
    extra=()
    [ "$fault" = - ] || extra=(QUARVIX_PLANT_FAULT="$fault")
    run_game "$dir" QUARVIX_SHIM_KEYDOWNS=4:27 "${extra[@]}"
    : "${server:=$MEMCHECK_SERVER_WAIT}"
    problems=()
    [ "$status" = "$want" ] || problems+=("status $status, not $want")
    [ "$want" = 124 ] || [ "$(cat "$dir/stdout")" = "$wantOut" ] ||
        problems+=("stdout '$(cat "$dir/stdout")', not '$wantOut'")
    if [ "$words" = - ]; then
        ! grep -q '^==[0-9]*==' "$dir/stderr" || problems+=("a memcheck report on stderr")
    else
        grep -qF "$words" "$dir/stderr" || problems+=("no '$words' on stderr")
    fi
    [ "$MEMCHECK_SERVER_WAIT" = "$server" ] || problems+=("not served by the first run's server")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok $name"
    else
        echo "FAIL $name: ${problems[*]}"
        sed 's/^/    /' "$dir/stderr" | head -30
        failures=$((failures + 1))
    fi
done <<<"$rows"
stop_memcheck_server || failures=$((failures + 1))
echo "fork server on $LIB: $failures failed"
[ "$failures" = 0 ]
