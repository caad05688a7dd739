#!/usr/bin/env bash
# tools/fuzz/run must fail on every kind of finding and name its reproducer, fuzzing
# and on given files, and must pass and leave the kept corpus alone when nothing is
# wrong. The faults come from a preloaded SDL_DisplayFormat (fault_shim.cpp).
#
#   findings_reported.sh SHIM SRC SCRATCH
set -uo pipefail
SHIM=$1 SRC=$2 SCRATCH=$3
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" || exit 1
export QUARVIX_FUZZ_BUILD=$SCRATCH/build-fuzz QUARVIX_FUZZ_KEEP=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# run NAME LIB FAULT ARGS...: tools/fuzz/run with the fault, output in SCRATCH/NAME.
run() {
    local name=$1 lib=$2 fault=$3
    shift 3
    status=0
    QUARVIX_FAULT=$fault LD_PRELOAD=$SHIM ASAN_OPTIONS=verify_asan_link_order=0 \
        timeout 120 "$SRC/tools/fuzz/run" "$@" >"$SCRATCH/$name" 2>&1 || status=$?
}

corpus_before=$(ls -l "$SRC/tests/fuzz/corpus")
run clean-fuzz classic none 3 classic
[ "$status" = 0 ] || fail "a clean fuzz run failed with status $status"
run clean-files compat none 0 compat "$SRC"/images/*.bmp
[ "$status" = 0 ] || fail "a clean run on the game's pictures failed with status $status"
[ "$(ls -l "$SRC/tests/fuzz/corpus")" = "$corpus_before" ] ||
    fail "QUARVIX_FUZZ_KEEP=0 changed the kept corpus"

# fault, library, what libFuzzer says, the reproducer's name when fuzzing
cases=(
    "crash classic deadly_signal crash-"
    "leak compat LeakSanitizer leak-"
    "slow classic timeout_after timeout-"
    "huge compat out-of-memory oom-"
)
for row in "${cases[@]}"; do
    read -r fault lib message prefix <<<"$row"
    message=${message//_/ }
    run "$fault-fuzz" "$lib" "$fault" 30 "$lib"
    out=$SCRATCH/$fault-fuzz
    repro=$(sed -n 's/^reproducer: \([^ ]*\) .*/\1/p' "$out" | head -n 1)
    if [ "$status" = 0 ] || ! grep -q "$message" "$out"; then
        fail "$fault on $lib while fuzzing: status $status, no '$message' (see $out)"
    elif [[ ! $(basename "$repro") =~ ^($prefix|timeout-) ]] || [ ! -s "$repro" ]; then
        # On a crowded machine the report itself may outlast the time limit: then
        # libFuzzer writes the input as a timeout, which is still a finding.
        fail "$fault on $lib while fuzzing: no $prefix reproducer named (see $out)"
    fi
    run "$fault-files" "$lib" "$fault" 0 "$lib" "$SRC/images/bullet1.bmp" "$SRC/images/ship.bmp"
    out=$SCRATCH/$fault-files
    if [ "$status" = 0 ] || ! grep -q "$message" "$out"; then
        fail "$fault on $lib on given files: status $status, no '$message' (see $out)"
    elif ! grep -qE "^reproducer: $SRC/images/(bullet1|ship).bmp " "$out"; then
        # A leak shows once its input's mallocs outnumber its frees, which may be
        # at a later file, so either file may be named.
        fail "$fault on $lib on given files: neither file is named (see $out)"
    fi
done
exit "$failed"
