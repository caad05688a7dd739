#!/usr/bin/env bash
# The page's scripts are written into one page and share its top level: every name
# a script of web/page declares there (const, let, var, function, class) is named,
# in backquotes, in web/page/README.md, which lists what they share.
# Usage: page_names.sh SRCDIR
set -euo pipefail
cd "$1/web/page"
status=0
names=0
for script in *.js; do
    while read -r name; do
        names=$((names + 1))
        grep -qF "\`$name\`" README.md || {
            echo "web/page/README.md does not name $name, which $script declares at its top level"
            status=1
        }
    done < <(sed -nE 's/^(const|let|var|function|class|async function) ([A-Za-z_$][A-Za-z0-9_$]*).*/\2/p' "$script")
done
[ $status -ne 0 ] || echo "web/page/README.md names all $names top-level names of the page's scripts"
exit $status
