#!/bin/bash
# The build tag of runs (runs/build_tag.cmake) on copies of the tree: a copy anywhere
# gets this build's tag; a change to any file that decides how a run plays (a
# picture's byte, a source, a header, the shared port code, a new picture) gives
# another; a change elsewhere does not.
# Usage: build_tag_test.sh ROOT BUILD SCRATCH
set -euo pipefail
root=$1 build=$2 scratch=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch/original/runs"
for dir in shell play display ports_shared images; do
    cp -r "$root/$dir" "$scratch/original/"
done
cp "$root/CMakeLists.txt" "$root/README.md" "$scratch/original/"
cp "$root/runs/build_tag.cmake" "$root/runs/build_identity_values.h.in" "$scratch/original/runs/"
mkdir -p "$scratch/probe"
cat >"$scratch/probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include(${TREE}/runs/build_tag.cmake)
CMAKE

tagOf() { sed -n 's/.*QUARVIX_RUN_TAG_VALUE 0x\([0-9a-f]*\)ULL.*/\1/p' "$1/runs_generated/build_identity_values.h"; }
# tagWith CHANGE: the tag of a fresh copy after running CHANGE in it.
tagWith() {
    rm -rf "$scratch/tree" "$scratch/probe/build"
    cp -r "$scratch/original" "$scratch/tree"
    (cd "$scratch/tree" && eval "$1")
    cmake -S "$scratch/probe" -B "$scratch/probe/build" -DTREE="$scratch/tree" >/dev/null
    tagOf "$scratch/probe/build"
}

ours=$(tagOf "$build")
[ -n "$ours" ] || fail "no tag in the build"
[ "$(tagWith true)" = "$ours" ] || fail "a copy of the tree has another tag than its build"

# change | same or other tag
while IFS='|' read -r change expect; do
    tag=$(tagWith "$change")
    if [ "$expect" = other ] && [ "$tag" = "$ours" ]; then
        fail "the tag stayed the same after: $change"
    elif [ "$expect" = same ] && [ "$tag" != "$ours" ]; then
        fail "the tag changed after: $change"
    fi
done <<'CASES'
printf '\001' | dd of=images/ship.bmp bs=1 seek=$(($(stat -c %s images/ship.bmp) - 1)) conv=notrunc status=none|other
echo >>play/enemies.cpp|other
echo >>shell/shell_public.h|other
echo >>shell/picture_check/checked_bmp.cpp|other
echo >>display/hud.cpp|other
echo >>ports_shared/glibc_random.cpp|other
cp images/ship.bmp images/extra.bmp|other
echo >>README.md|same
CASES
echo "PASS: the tag $ours, and a new one for every change that decides a run"
