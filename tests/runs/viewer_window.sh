#!/bin/bash
# The viewer in a real window (Xvfb, a 1024 x 768 screen), at its real pace: a run
# recorded from real keys and mouse input (xdotool: space, an arrow, mouse motion, the
# left button, Escape), each step taken once the flips' log shows the game has drawn
# the frames before it; then played back in a window, with every flip the same, the
# same end, and no faster than its passes' slots; and a playback stopped by Escape.
# Usage: viewer_window.sh VIEWER ROOT SCRATCH LIB
set -euo pipefail
viewer=$(realpath "$1") root=$2 scratch=$3 library=$4
screen=1024x768x24
source "$root/tests/support/sdl_libraries.sh"
libraryPath=$(quarvix_library_path "$library") || exit 1
idleShim=$(dirname "$viewer")/tests/support/libquarvix_idle_clock.so
[ -e "$idleShim" ] || { echo "FAIL: $idleShim is missing"; exit 1; }
# In the sanitizer build, as the game's real-window test: no leak report, and the fast
# unwinder on every allocation (./check asks for the slow one, under which
# sdl12-compat's presenting, which allocates on every flip, would take seconds a frame).
if ldd "$viewer" | grep libasan >/dev/null; then
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:fast_unwind_on_malloc=1
    export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=1
fi

rm -rf "$scratch"
mkdir -p "$scratch"
source "$root/tests/support/x_server.sh"
source "$root/tests/runs/end_words.sh"
xvfbPid= gamePid=
stopAll() {
    [ -z "$gamePid" ] || stop_process "$gamePid"
    [ -z "$xvfbPid" ] || stop_process "$xvfbPid"
}
trap stopAll EXIT
fail() {
    echo "FAIL ($library): $*"
    for log in "$scratch"/*.log "$scratch"/*.out; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; echo; }
    done
    exit 1
}
source "$root/tests/support/wait_for_game.sh"

start_x_server "$screen" "$scratch/xvfb.log" || fail "no X server of our own"
xvfbPid=$XVFB_PID

# startViewer NAME ARGS...: the viewer in the background, its output in NAME.out.
startViewer() {
    local name=$1
    shift
    (
        cd "$scratch"
        [ -z "$libraryPath" ] || export LD_LIBRARY_PATH=$libraryPath
        SDL_VIDEODRIVER=x11 LD_PRELOAD=$idleShim \
            ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
            exec "$viewer" "$@" --data "$root" >"$name.out" 2>"$name.log" </dev/null
    ) &
    gamePid=$!
}
windowNamed() { timeout 5 xdotool search --name "^$1\$" | grep . >/dev/null; }
flipsAtLeast() { [ "$(wc -l <"$scratch/$1")" -ge "$2" ]; }
endStatus() {
    local status=0
    wait "$gamePid" || status=$?
    gamePid=
    echo $status
}

# --- recording from the real keyboard and mouse -------------------------------------
startViewer record record win.qrun --flips recorded.txt
waitFor "the recording's window" windowNamed "Quarvix - recording a run"
window=$(timeout 5 xdotool search --name "^Quarvix - recording a run\$" | head -n 1)
eval "$(timeout 5 xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] ||
    fail "the viewer shows ${WIDTH}x$HEIGHT on a ${screen%x*} screen, not a 640x480 window"
timeout 5 xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
waitFor "the title's flips" flipsAtLeast recorded.txt 5
timeout 5 xdotool keydown space
waitFor "play, firing" flipsAtLeast recorded.txt 40
timeout 5 xdotool keyup space keydown Right
waitFor "steering right" flipsAtLeast recorded.txt 70
timeout 5 xdotool keyup Right
for _ in $(seq 10); do
    timeout 5 xdotool mousemove_relative -- -12 0
done
waitFor "steering with the mouse" flipsAtLeast recorded.txt 90
timeout 5 xdotool mousedown 1
waitFor "firing with the button" flipsAtLeast recorded.txt 110
timeout 5 xdotool mouseup 1 key Escape
waitFor "the recording's end" gameEnded
status=$(endStatus)
[ "$status" = 0 ] || fail "the recording ended with status $status"
grep -q "is saved in .*win.qrun" "$scratch/record.out" || fail "no run saved"
grep -Eq "$(run_end_pattern by-player "[0-9]+" "[0-9]+")" "$scratch/record.out" ||
    fail "the run did not reach play and end on Escape"

# --- played back in a window, at its pace -------------------------------------------
passes=$(sed -En "s/.*$(run_end_pattern by-player '([0-9]+)').*/\\1/p" "$scratch/record.out")
started=$(date +%s%N)
startViewer play play win.qrun --flips played.txt
waitFor "the playback's window" windowNamed "Quarvix - watching a run"
waitSeconds=$((passes / 25 + 30)) waitFor "the playback's end" gameEnded
ended=$(date +%s%N)
status=$(endStatus)
[ "$status" = 0 ] || fail "the playback ended with status $status"
grep -q "ended as the run did" "$scratch/play.out" || fail "the playback's end differs"
cmp -s "$scratch/recorded.txt" "$scratch/played.txt" || fail "the flips differ"
# Pass k starts no earlier than k slots after the first: the whole playback lasts at
# least passes - 1 slots of 40 ms.
elapsedMs=$(((ended - started) / 1000000))
[ "$elapsedMs" -ge $(((passes - 1) * 40)) ] ||
    fail "$passes passes played in $elapsedMs ms, faster than their slots"
# --- stopped by the one who watches -------------------------------------------------
startViewer stopped play win.qrun --flips stopped.txt
waitFor "the second playback's flips" flipsAtLeast stopped.txt 20
timeout 5 xdotool key Escape
waitFor "the playback to stop" gameEnded
status=$(endStatus)
[ "$status" = 4 ] || fail "Escape in a playback ended it with status $status, not 4"
grep -q "stopped before the end" "$scratch/stopped.out" || fail "no word of the stop"
[ "$(wc -l <"$scratch/stopped.txt")" -lt "$(wc -l <"$scratch/played.txt")" ] ||
    fail "the stopped playback showed every frame"

echo "PASS ($library): $passes passes recorded in a window and played back in $elapsedMs ms, $(wc -l <"$scratch/played.txt") flips the same"
