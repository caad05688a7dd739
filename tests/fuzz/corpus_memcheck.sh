#!/usr/bin/env bash
# The kept fuzz corpus through the picture path under memcheck, on one SDL library:
# no invalid read or write, no definite leak, inside SDL as much as in the game.
#
#   corpus_memcheck.sh REPLAY SRC classic|compat
set -uo pipefail
REPLAY=$1 SRC=$2 LIB=$3
env=(SDL_VIDEODRIVER=dummy)
if [ "$LIB" = compat ]; then
    # sdl12-compat sits in a folder of its own beside the classic library.
    libs=$(ldd "$REPLAY")
    classic=$(awk '$1 == "libSDL-1.2.so.0" { print $3 }' <<<"$libs")
    env+=("LD_LIBRARY_PATH=$(dirname "$(readlink -f "$classic")")/sdl12-compat")
fi
files=("$SRC"/tests/fuzz/corpus/*)
[ -e "${files[0]}" ] || { echo "FAIL: the corpus is empty"; exit 1; }
status=0
env "${env[@]}" timeout 600 valgrind -q --error-exitcode=99 --read-inline-info=no \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    "$REPLAY" "${files[@]}" || status=$?
[ "$status" = 0 ] || echo "FAIL: status $status on $LIB (99: memcheck found errors)"
exit "$status"
