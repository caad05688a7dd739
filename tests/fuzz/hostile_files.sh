#!/usr/bin/env bash
# Every file of the hostile-file table through the fuzz target, once each, on both
# libraries (tools/fuzz/run 0): the target's copy of a file is exactly its size, so
# the sanitizers see any read past a file's end that the game's own larger buffers
# would hide. Findings of the fuzzer become rows of that table.
#
#   hostile_files.sh GENERATOR SRC SCRATCH
set -uo pipefail
GEN=$1 SRC=$2 SCRATCH=$3
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/files" || exit 1
"$GEN" good "$SCRATCH/files" && "$GEN" broken "$SCRATCH/files" || exit 1
# The fuzz tree CTest's fixture built (see CMakeLists.txt), or one of its own.
export QUARVIX_FUZZ_BUILD=${QUARVIX_FUZZ_BUILD:-$SCRATCH/build-fuzz} QUARVIX_FUZZ_WORK=$SCRATCH/work
failed=0
for lib in classic compat; do
    if ! "$SRC/tools/fuzz/run" 0 "$lib" "$SCRATCH"/files/*.bmp >"$SCRATCH/$lib.log" 2>&1; then
        grep -E '^(FAIL|reproducer|==[0-9]+==|SUMMARY)' "$SCRATCH/$lib.log"
        failed=1
    fi
done
exit "$failed"
