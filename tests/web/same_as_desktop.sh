#!/usr/bin/env bash
# Whatever the header check lets through, the browser build must make the same
# picture of as the desktop: every good, broken and mutated file of the hostile
# generator is decoded as a play picture and as the title by the desktop decoder on
# classic SDL and by its browser build under node, and the two must agree on every
# file, refused or pixel for pixel.
#
#   same_as_desktop.sh DECODER WEB_DECODER_JS GENERATOR SCRATCH
set -uo pipefail
DECODE=$1 WEB_DECODE=$2 GEN=$3 SCRATCH=$4
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/good" "$SCRATCH/broken" "$SCRATCH/mutants" || exit 1
"$GEN" good "$SCRATCH/good" && "$GEN" broken "$SCRATCH/broken" &&
    "$GEN" mutants "$SCRATCH/mutants" 300 0x51A7E || exit 1
cd "$SCRATCH" || exit 1
files=(good/*.bmp broken/*.bmp mutants/*.bmp)
SDL_VIDEODRIVER=dummy timeout 120 "$DECODE" "${files[@]}" >desktop.txt || exit 1
timeout 120 node "$WEB_DECODE" "${files[@]}" >browser.txt || exit 1
# The decoder's hash is an unsigned long: 64 bits on the desktop, 32 in wasm. Its
# low 32 bits are the same sum, so only those are compared.
low32() {
    awk '{ for (i = 1; i < NF; i++) if ($i == "play" || $i == "title") {
        v = $(i + 1); v = substr("00000000" v, length(v) + 1); $(i + 1) = substr(v, length(v) - 7) }
        print }' "$1"
}
if ! diff <(low32 desktop.txt) <(low32 browser.txt); then
    echo "FAIL: $(diff <(low32 desktop.txt) <(low32 browser.txt) | grep -c '^<') of ${#files[@]} files differ"
    exit 1
fi
echo "${#files[@]} files alike, $(grep -vc refused desktop.txt) of them read"
