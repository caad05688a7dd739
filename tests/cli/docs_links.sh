#!/usr/bin/env bash
# The README stays a short door (at most 150 lines), and every relative link in the
# project's Markdown points at a file or folder that exists, so that moving a file
# can't leave a document pointing at nothing.
# Usage: docs_links.sh SRCDIR
set -euo pipefail
cd "$1"
status=0
lines=$(wc -l <README.md)
if [ "$lines" -gt 150 ]; then
    echo "README.md has $lines lines, over 150: move a topic into docs/"
    status=1
fi
mapfile -t documents < <(git ls-files --cached --others --exclude-standard '*.md')
for doc in "${documents[@]}"; do
    dir=$(dirname "$doc")
    # Inline links and pictures: ](target) or ](target "title").
    while IFS= read -r target; do
        target=${target%% *}
        case "$target" in
        '' | \#* | *://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        if [ ! -e "$dir/$path" ]; then
            echo "$doc: link to $target, which does not exist"
            status=1
        fi
    done < <(grep -o '](\([^)]*\))' "$doc" | sed 's/^](\(.*\))$/\1/')
done
[ $status -eq 0 ] && echo "README.md: $lines lines; the links of ${#documents[@]} documents lead somewhere"
exit $status
