#!/usr/bin/env bash
# Makes every file of pictures.table in OUTDIR, with the tools players use, from the
# game's own pictures: OUTDIR/NAME.bmp for each row, the source PNGs in OUTDIR/sources.
#
#   make_pictures.sh OUTDIR [IMAGES_DIR]    IMAGES_DIR: the game's images/ by default
#
# Needs ImageMagick, netpbm and python3-pil (for Debian's /usr/bin/python3).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUTDIR=$1
IMAGES=${2:-$HERE/../../images}
PY=/usr/bin/python3  # python3-pil belongs to Debian's Python, whatever python3 is first on PATH

# Cuts a 124-byte info header to the 108 bytes of the older kind, as other tools
# write it: the last 16 bytes (colour profile fields) go, offsets move with them.
to_108_byte_header() {
    "$PY" - "$1" <<'PYEOF'
import struct, sys
path = sys.argv[1]
b = bytearray(open(path, "rb").read())
assert struct.unpack_from("<I", b, 14)[0] == 124
size, offset = struct.unpack_from("<I", b, 2)[0], struct.unpack_from("<I", b, 10)[0]
b = b[:14 + 108] + b[14 + 124:]
struct.pack_into("<I", b, 2, size - 16)
struct.pack_into("<I", b, 10, offset - 16)
struct.pack_into("<I", b, 14, 108)
open(path, "wb").write(b)
PYEOF
}

mkdir -p "$OUTDIR/sources"
S=$OUTDIR/sources
convert "$IMAGES/ship.bmp" "$S/ship.png"
convert "$IMAGES/splash.bmp" "$S/splash.png"
convert "$IMAGES/ship.bmp" -monochrome "$S/mono.png"
convert "$IMAGES/ship.bmp" -transparent magenta "$S/ship_see_through.png"

while IFS='|' read -r name source _ how; do
    name=${name//[[:space:]]/}
    source=${source//[[:space:]]/}
    case $name in '' | '#'*) continue ;; esac
    SRC=$S/$source.png OUT=$OUTDIR/$name.bmp
    export SRC OUT PY
    if ! eval "$how"; then
        echo "make_pictures.sh: could not make $name" >&2
        exit 1
    fi
done <"$HERE/pictures.table"
