#!/usr/bin/env bash
# The run the page recorded and shared (web.page.run_shared_and_watched leaves it in
# RUNS: page_run.link, page_run.flips, page_run.end) played by one other reader of
# runs: every flip's frame hash must be the page's, and the playback must end as the
# page's run did.
#   link_everywhere.sh RUNS DATA classic VIEWER
#   link_everywhere.sh RUNS DATA compat VIEWER SDL12_COMPAT_DIR
#   link_everywhere.sh RUNS DATA wine VIEWER.exe WINE_CONSOLE PREFIX
# DATA is the folder holding images/ (the project's root).
set -euo pipefail
source "$(dirname "$0")/../runs/end_words.sh"
runs=$1 data=$2 reader=$3 viewer=$4
scratch=$runs/$reader
rm -rf "$scratch"
mkdir -p "$scratch"
link=$(cat "$runs/page_run.link")
export SDL_VIDEODRIVER=dummy
case $reader in
    classic)
        unset LD_LIBRARY_PATH
        run=("$viewer") ;;
    compat)
        export LD_LIBRARY_PATH=$5
        run=("$viewer") ;;
    wine)
        # Wine's own paths for the files, through its Z: drive.
        run=(bash "$5" "$6" "$viewer")
        data=Z:$(realpath "$data")
        ;;
    *) echo "no reader '$reader'" >&2; exit 2 ;;
esac
flips=$scratch/flips
where=$flips
[ "$reader" != wine ] || where=Z:$(realpath "$scratch")/flips
status=0
timeout 120 "${run[@]}" play "$link" --no-pace --flips "$where" --data "$data" >"$scratch/out" 2>&1 ||
    status=$?
cat "$scratch/out"
# Wine's console may end lines with CR LF.
tr -d '\r' <"$flips" >"$flips.lf"
if [ "$status" -ne 0 ]; then
    echo "the $reader viewer ended with status $status" >&2
    exit 1
fi
if ! cmp -s "$flips.lf" "$runs/page_run.flips"; then
    seen=$(wc -l <"$flips.lf") played=$(wc -l <"$runs/page_run.flips")
    first=$(cmp "$flips.lf" "$runs/page_run.flips" 2>&1 | head -1 || true)
    echo "the $reader viewer's $seen flips are not the page's $played: $first" >&2
    exit 1
fi
# The end the page showed, as the viewer says it.
read -r passes score lives < <(sed -E 's/.*"passes":([0-9]+).*"score":(-?[0-9]+).*"lives":([0-9]+).*/\1 \2 \3/' \
    "$runs/page_run.end")
grep -Eq "ended as the run did: it $(run_end_pattern any "$passes" "$score" "$lives")" "$scratch/out" || {
    echo "the $reader viewer does not end with the page's $passes passes, score $score, $lives lives" >&2
    exit 1
}
echo "the $reader viewer: $(wc -l <"$flips.lf") flips as the page's, and its end"
