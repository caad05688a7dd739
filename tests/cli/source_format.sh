#!/usr/bin/env bash
# Every C and C++ source the project tracks is laid out as .clang-format says.
# Usage: source_format.sh BINARY SRCDIR SCRATCHDIR (the binary is not used).
set -euo pipefail
cd "$2"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
[ ${#sources[@]} -gt 0 ] || { echo "no sources found"; exit 1; }
clang-format --dry-run --Werror "${sources[@]}"
echo "${#sources[@]} sources formatted"
