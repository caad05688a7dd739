#!/usr/bin/env bash
# The title picture is drawn whole and opaque whatever its kind: every direct-colour
# good kind (16, 24 and 32 bits, with and without an alpha mask, one with every pixel
# half transparent) is the title in turn, and F5 saves the display after two title
# frames. Its top-left pixel, magenta in every such picture, must be magenta's
# palette index 227 on the display, on either library.
#
#   title_opaque.sh BIN GENERATOR HOLD_SHIM SRC SCRATCH classic|compat
set -uo pipefail
BIN=$1 GEN=$2 HOLD_SHIM=$3 SRC=$4 SCRATCH=$5 LIB=$6 MODE=plain
source "$SRC/tests/hostile/run_game.sh"
MAGENTA_INDEX=227

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/good" || exit 1
"$GEN" good "$SCRATCH/good" || exit 1

u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
s32() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
u16() { od -An -t u2 -j "$2" -N 2 "$1" | tr -d ' '; }

runs=0 failures=0
for f in "$SCRATCH"/good/*.bmp; do
    kind=$(basename "$f" .bmp)
    bits=$(u16 "$f" 28)
    [ "$(u32 "$f" 14)" = 12 ] && bits=$(u16 "$f" 24)
    [ "$bits" -le 8 ] && continue
    runs=$((runs + 1))
    dir="$SCRATCH/$kind"
    mkdir -p "$dir/images"
    for p in "${PICTURES[@]}"; do cp "$SRC/tests/hostile/base.bmp" "$dir/images/$p.bmp"; done
    cp "$f" "$dir/images/splash.bmp"
    # Space never held: F5 and Escape in the third pass, after two title frames.
    run_game "$dir" QUARVIX_SHIM_HOLD= QUARVIX_SHIM_KEYDOWNS=3:286,3:27
    if ! expect_outcome "$dir" run; then
        failures=$((failures + 1))
        continue
    fi
    shot="$dir/screenshot.bmp"
    if [ ! -s "$shot" ] || [ "$(u16 "$shot" 28)" != 8 ]; then
        echo "FAIL $kind: no 8-bit screenshot"
        failures=$((failures + 1))
        continue
    fi
    offset=$(u32 "$shot" 10) width=$(s32 "$shot" 18) height=$(s32 "$shot" 22)
    row=$(((width * 8 + 31) / 32 * 4))
    # Rows are stored bottom-up unless the height is negative.
    top=$((height > 0 ? offset + (height - 1) * row : offset))
    pixel=$(od -An -t u1 -j "$top" -N 1 "$shot" | tr -d ' ')
    if [ "$pixel" != "$MAGENTA_INDEX" ]; then
        echo "FAIL $kind on $LIB: top-left display pixel $pixel, wanted $MAGENTA_INDEX"
        failures=$((failures + 1))
    else
        rm -rf "$dir"
    fi
done
echo "title kinds on $LIB: $runs runs"
echo "$((runs - failures)) passed, $failures failed"
[ "$failures" = 0 ]
