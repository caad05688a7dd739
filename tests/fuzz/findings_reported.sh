#!/usr/bin/env bash
# tools/fuzz/run must fail on every kind of finding and name its reproducer, fuzzing
# and on given files, and must pass and leave the kept corpus alone when nothing is
# wrong. The faults come from a preloaded SDL_DisplayFormat (fault_shim.cpp). Given
# several files, the one named is the one the run stopped at, which is not the first.
#
#   findings_reported.sh SHIM SRC SCRATCH
set -uo pipefail
SHIM=$1 SRC=$2 SCRATCH=$3
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" || exit 1
# The fuzz tree CTest's fixture built (see CMakeLists.txt), or one of its own.
export QUARVIX_FUZZ_BUILD=${QUARVIX_FUZZ_BUILD:-$SCRATCH/build-fuzz} QUARVIX_FUZZ_WORK=$SCRATCH/work
export QUARVIX_FUZZ_KEEP=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# run NAME LIB FAULT ARGS...: tools/fuzz/run with the fault, output in SCRATCH/NAME.
# QUARVIX_FAULT_ONLY (WxH) set around a call limits the fault to pictures of that size.
run() {
    local name=$1 lib=$2 fault=$3
    shift 3
    status=0
    QUARVIX_FAULT=$fault LD_PRELOAD=$SHIM ASAN_OPTIONS=verify_asan_link_order=0 \
        timeout 120 "$SRC/tools/fuzz/run" "$@" >"$SCRATCH/$name" 2>&1 || status=$?
}

corpus_before=$(ls -l "$SRC/tests/fuzz/corpus")
run clean-fuzz classic none 2 classic
[ "$status" = 0 ] || fail "a clean fuzz run failed with status $status"
run clean-files compat none 0 compat "$SRC"/images/*.bmp
[ "$status" = 0 ] || fail "a clean run on the game's pictures failed with status $status"
[ "$(ls -l "$SRC/tests/fuzz/corpus")" = "$corpus_before" ] ||
    fail "QUARVIX_FUZZ_KEEP=0 changed the kept corpus"

# fault, library, what libFuzzer says, the reproducer's name when fuzzing. A slow
# input is one that outlasts libFuzzer's limit, which a second shows as well as five
# (the shim's slow fault loops for 8 s): the run is given -timeout=1.
cases=(
    "crash classic deadly_signal crash-"
    "leak compat LeakSanitizer leak-"
    "slow classic timeout_after timeout-"
    "huge compat out-of-memory oom-"
)
# Given files: only the ship (32 x 29) misbehaves, and it is the second of three.
given=("$SRC/images/bullet1.bmp" "$SRC/images/ship.bmp" "$SRC/images/bullet2.bmp")
for row in "${cases[@]}"; do
    read -r fault lib message prefix <<<"$row"
    message=${message//_/ }
    limit=()
    [ "$fault" = slow ] && limit=(-timeout=1)
    run "$fault-fuzz" "$lib" "$fault" 30 "$lib" "${limit[@]}"
    out=$SCRATCH/$fault-fuzz
    repro=$(sed -n 's/^reproducer: \([^ ]*\) .*/\1/p' "$out" | head -n 1)
    if [ "$status" = 0 ] || ! grep -q "$message" "$out"; then
        fail "$fault on $lib while fuzzing: status $status, no '$message' (see $out)"
    elif [[ ! $(basename "$repro") =~ ^($prefix|timeout-) ]] || [ ! -s "$repro" ]; then
        # On a crowded machine the report itself may outlast the time limit: then
        # libFuzzer writes the input as a timeout, which is still a finding.
        fail "$fault on $lib while fuzzing: no $prefix reproducer named (see $out)"
    fi
    QUARVIX_FAULT_ONLY=32x29 run "$fault-files" "$lib" "$fault" 0 "$lib" "${limit[@]}" "${given[@]}"
    out=$SCRATCH/$fault-files
    # The run stops at the ship; a leak shows once its input's mallocs outnumber its
    # frees, which may be at a later file, but never at an earlier one.
    named=ship
    [ "$fault" = leak ] && named='(ship|bullet2)'
    if [ "$status" = 0 ] || ! grep -q "$message" "$out"; then
        fail "$fault on $lib on given files: status $status, no '$message' (see $out)"
    elif [ "$(grep -c '^reproducer: ' "$out")" != 1 ] ||
        ! grep -qE "^reproducer: $SRC/images/$named.bmp " "$out"; then
        fail "$fault on $lib on given files: not the file the run stopped at (see $out)"
    fi
done

# The run's own time limit, without the -timeout=1 above: a picture that takes the
# shim's 8 s is a finding too. One given file, so that the limit is waited out once.
QUARVIX_FAULT_ONLY=32x29 run slow-own-limit classic slow 0 classic "$SRC/images/ship.bmp"
out=$SCRATCH/slow-own-limit
if [ "$status" = 0 ] || ! grep -q "timeout after" "$out"; then
    fail "an 8 s picture within the run's own time limit: status $status (see $out)"
fi
exit "$failed"
