#!/usr/bin/env bash
# The kept fuzz corpus through the picture path under memcheck, on one SDL library:
# no invalid read or write, no definite leak, inside SDL as much as in the game.
#
#   corpus_memcheck.sh REPLAY SRC classic|compat
set -uo pipefail
REPLAY=$1 SRC=$2 LIB=$3
source "$SRC/tests/support/sdl_libraries.sh"
library_path=$(quarvix_library_path "$LIB") || exit 1
if [ -n "$library_path" ]; then
    export LD_LIBRARY_PATH=$library_path
fi
files=("$SRC"/tests/fuzz/corpus/*)
[ -e "${files[0]}" ] || { echo "FAIL: the corpus is empty"; exit 1; }
status=0
SDL_VIDEODRIVER=dummy timeout 600 valgrind -q --error-exitcode=99 --read-inline-info=no \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    "$REPLAY" "${files[@]}" || status=$?
[ "$status" = 0 ] || echo "FAIL: status $status on $LIB (99: memcheck found errors)"
exit "$status"
