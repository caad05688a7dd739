#!/usr/bin/env bash
# Whatever the header check lets through, both SDL libraries must make the same
# picture of: every good, broken and mutated file is decoded as a play picture and
# as the title on classic SDL and on sdl12-compat, and the two must agree on every
# file, refused or pixel for pixel.
#
#   same_on_both_libraries.sh DECODER GENERATOR SCRATCH
set -uo pipefail
DECODE=$1 GEN=$2 SCRATCH=$3
MUTANTS=${MUTANTS:-300}
MUTANT_SEED=${MUTANT_SEED:-0x51A7E}
source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
COMPAT_DIR=$(quarvix_compat_dir) || exit 1

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/good" "$SCRATCH/broken" "$SCRATCH/mutants" || exit 1
"$GEN" good "$SCRATCH/good" && "$GEN" broken "$SCRATCH/broken" &&
    "$GEN" mutants "$SCRATCH/mutants" "$MUTANTS" "$MUTANT_SEED" || exit 1
cd "$SCRATCH" || exit 1
files=(good/*.bmp broken/*.bmp mutants/*.bmp)
SDL_VIDEODRIVER=dummy timeout 120 "$DECODE" "${files[@]}" >classic.txt || exit 1
SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH=$COMPAT_DIR timeout 120 "$DECODE" "${files[@]}" \
    >compat.txt || exit 1
failed=0
if ! diff classic.txt compat.txt; then
    failed=$(diff classic.txt compat.txt | grep -c '^<')
fi
# Every good kind must be read at all.
bad_good=$(grep '^good/' classic.txt | grep -c refused)
if [ "$bad_good" != 0 ]; then
    echo "FAIL: good kinds refused:"
    grep '^good/' classic.txt | grep refused
fi
echo "$(grep -vc refused classic.txt) of ${#files[@]} files read, the rest refused, on both"
echo "$((${#files[@]} - failed - bad_good)) passed, $((failed + bad_good)) failed"
[ "$failed" = 0 ] && [ "$bad_good" = 0 ]
