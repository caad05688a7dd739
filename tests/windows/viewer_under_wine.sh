#!/usr/bin/env bash
# The zip's viewer, quarvix-runs.exe, under Wine with SDL's dummy driver (no display):
# unpacked as a player unpacks the zip, it plays the desktop viewer's recorded run
# (tests/runs) with every flip the desktop's and the same end, and refuses each
# damaged and foreign sample with the desktop's message, without hanging.
#   viewer_under_wine.sh play|refusals ZIP PREFIX RUNS_BUILD SCRATCH
set -euo pipefail
action=$1 zip=$2 prefix=$3 runs=$4 scratch=$5
here=$(dirname "$(readlink -f "$0")")
bound=120 # seconds one run of the viewer may take under Wine
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch/game"
unzip -q "$zip" -d "$scratch/game"
cd "$scratch"
export SDL_VIDEODRIVER=dummy
viewer() { timeout $bound bash "$here/wine_console.sh" "$prefix" game/quarvix-runs.exe "$@"; }

case $action in
    play)
        cp "$runs/desktop_run.qrun" run.qrun
        viewer play run.qrun --no-pace --flips flips.txt >out.txt 2>&1 ||
            fail "status $?: $(tr -d '\r' <out.txt)"
        grep -q "ended as the run did" out.txt || fail "$(tr -d '\r' <out.txt)"
        cmp -s flips.txt "$runs/desktop_run.flips" ||
            fail "flips differ from the desktop's ($(wc -l <flips.txt) against $(wc -l <"$runs/desktop_run.flips"))"
        # The link as a player pastes it, too.
        viewer play "$(cat "$runs/desktop_run.link")" --no-pace >out.txt 2>&1 ||
            fail "the link: status $?: $(tr -d '\r' <out.txt)"
        # One tree, one build tag: the Windows build names itself as the desktop's does.
        viewer --version >version.txt 2>&1 || fail "--version: status $?"
        [ "$(tr -d '\r' <version.txt)" = "$("$runs/../../quarvix-runs" --version)" ] ||
            fail "the Windows build says $(tr -d '\r' <version.txt), the desktop's $("$runs/../../quarvix-runs" --version)"
        echo "ok: the Windows viewer played the desktop's run, $(wc -l <flips.txt) flips the same"
        ;;
    refusals)
        mkdir samples && "$runs/quarvix_runs_samples" samples
        while IFS=$'\t' read -r name file error message; do
            status=0
            viewer check "samples/$file" >out.txt 2>err.txt || status=$?
            [ $status -eq 2 ] || fail "$name: status $status, not 2"
            [ "$(tr -d '\r' <err.txt)" = "$message" ] ||
                fail "$name: said '$(tr -d '\r' <err.txt)', not '$message' ($error)"
        done <samples/samples.tsv
        echo "ok: every sample refused with its message"
        ;;
    *) fail "unknown action $action" ;;
esac
