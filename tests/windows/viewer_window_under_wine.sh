#!/usr/bin/env bash
# The zip's viewer under Wine in a real X server (Xvfb, a 1024 x 768 screen): it plays
# the desktop viewer's recorded run in a 640 x 480 window (Windows' SDL can't toggle
# the game's full screen; the viewer sets its display anew), with every flip the
# desktop's and the same end.
#   viewer_window_under_wine.sh ZIP PREFIX RUNS_BUILD SCRATCH
set -euo pipefail
zip=$1 prefix=$2 runs=$3 scratch=$4
here=$(dirname "$(readlink -f "$0")")
source "$here/wine_env.sh"
source "$here/../support/x_server.sh"
quarvix_wine_env "$prefix"
xvfbPid= gamePid=
# The viewer first, then Wine's session of this prefix, then the X server. Left
# running, the session (its server, desktop and services) outlives the test: it keeps
# the X servers' lock open (inherited), writes the lost display's errors into out.txt,
# and a test starting in this prefix before it ends joins a desktop on a dead display.
stopAll() {
    [ -z "$gamePid" ] || stop_process "$gamePid"
    timeout 20 wineserver -k 2>/dev/null || true
    [ -z "$xvfbPid" ] || stop_process "$xvfbPid"
}
trap stopAll EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$scratch/out.txt" ] && tr -d '\r' <"$scratch/out.txt"
    exit 1
}
source "$here/../support/wait_for_game.sh"

rm -rf "$scratch" && mkdir -p "$scratch/game"
unzip -q "$zip" -d "$scratch/game"
cp "$runs/desktop_run.qrun" "$scratch/run.qrun"
start_x_server 1024x768x24 "$scratch/xvfb.log" || fail "no X server of our own"
xvfbPid=$XVFB_PID

# Without its pace: the window's size is the point here, not the run's minutes.
(cd "$scratch" && exec wine game/quarvix-runs.exe play run.qrun --no-pace --flips flips.txt \
    >out.txt 2>&1 </dev/null) &
gamePid=$!
# Keeps the window's id: a second search could come after the unpaced run's end.
findWindow() { id=$(timeout 5 xdotool search --name '^Quarvix - watching a run$' | head -n 1 | grep .); }
waitSeconds=60 waitFor "the viewer's window" findWindow
geometry=$(timeout 5 xdotool getwindowgeometry --shell "$id") ||
    fail "the viewer's window went away before its size was read"
eval "$geometry"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] ||
    fail "the viewer shows ${WIDTH}x$HEIGHT on a 1024x768 screen, not a 640x480 window"
waitSeconds=300 waitFor "the playback's end" gameEnded
status=0
wait "$gamePid" || status=$?
gamePid=
[ "$status" = 0 ] || fail "the playback ended with status $status"
grep -q "ended as the run did" "$scratch/out.txt" || fail "the end differs"
cmp -s "$scratch/flips.txt" "$runs/desktop_run.flips" || fail "the flips differ from the desktop's"
echo "ok: a 640x480 window under Wine, $(wc -l <"$scratch/flips.txt") flips the same as the desktop's"
