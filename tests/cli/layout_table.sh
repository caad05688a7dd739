#!/usr/bin/env bash
# The README's table of the layout names every folder the sources have: a top folder
# X has a row of its own that starts with `X/`, and each folder inside it is named in
# that row by its path below X, with a slash after it (`web/bench/` in the row of
# `tests/`), so that a new folder can't go unexplained.
# Usage: layout_table.sh SRCDIR
set -euo pipefail
cd "$1"
status=0
table=$(sed -n '/^## How the code is laid out/,/^## /p' README.md | grep '^| `')
mapfile -t folders < <(git ls-files --cached --others --exclude-standard | grep / |
    sed 's|/[^/]*$||' | awk -F/ '{ p = $1; print p; for (i = 2; i <= NF; ++i) { p = p "/" $i; print p } }' |
    LC_ALL=C sort -u)
for folder in "${folders[@]}"; do
    top=${folder%%/*}
    row=$(grep -F "| \`$top/\` |" <<<"$table" || true)
    if [ -z "$row" ]; then
        [ "$folder" != "$top" ] || { echo "README.md: no row for $top/ in the layout table"; status=1; }
        continue
    fi
    [ "$folder" != "$top" ] || continue
    if ! grep -qF "${folder#"$top"/}/" <<<"$row"; then
        echo "README.md: the row of $top/ does not name ${folder#"$top"/}/ ($folder)"
        status=1
    fi
done
[ $status -eq 0 ] && echo "README.md's layout table names all ${#folders[@]} folders"
exit $status
