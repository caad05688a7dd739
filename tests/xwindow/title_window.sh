#!/usr/bin/env bash
# The real game in a real X server: its window and caption, the title on the screen,
# F5 saving the title as the display shows it (once, however long F5 is held), the
# right and middle buttons held keeping the title, START held leaving it for play, and
# relative mouse motion in play moving the ship sideways (seen in F5 screenshots),
# and Escape ending the program with status 0. Input is real keyboard and mouse input
# through XTEST, not events sent to the window.
#
# Usage: title_window.sh BINARY SRCDIR SCRATCHDIR MATCHER LIBRARY SCREEN START
#   LIBRARY  classic (the default SDL 1.2) or compat (sdl12-compat)
#   SCREEN   the X screen, e.g. 640x480x24
#   START    space or button1
set -euo pipefail

binary=$(realpath "$1") srcdir=$2 scratch=$3 matcher=$(realpath "$4") library=$5 screenSpec=$6
start=$7
caption='Quarvix - GFX and Code by Morvash'

source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
libraryPath=$(quarvix_library_path "$library") || exit 1
# SDL's own clock, without a core kept busy by the game's wait for each pass.
idleShim=$(dirname "$binary")/tests/support/libquarvix_idle_clock.so
[ -e "$idleShim" ] || { echo "FAIL: $idleShim is missing"; exit 1; }

# A sanitizer build of the game: under X both libraries load X, GL and D-Bus code that
# keeps memory to the end, and slow unwinding on every allocation deadlocks in the
# unwinder once Mesa registers its compiled code. Leaks are looked for in the headless
# tests, where none of that is loaded; here the game runs with fast unwinding and
# without the leak check, and every other sanitizer check stays on.
if ldd "$binary" | grep libasan >/dev/null; then
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:fast_unwind_on_malloc=1
    export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=1
fi

rm -rf "$scratch"
mkdir -p "$scratch/run"
cp -r "$srcdir/images" "$scratch/run/"
picture=$scratch/run/images/splash.bmp

source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh"
xvfbPid= gamePid=
# The game before its X server: a game whose server vanishes may hang or crash.
stopAll() {
    [ -z "$gamePid" ] || stop_process "$gamePid"
    [ -z "$xvfbPid" ] || stop_process "$xvfbPid"
}
trap stopAll EXIT

fail() {
    echo "FAIL ($library, $screenSpec): $*"
    for log in "$scratch"/*.log "$scratch"/run/stdout.txt; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; echo; }
    done
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for_game.sh"

startXServer() {
    start_x_server "$screenSpec" "$scratch/xvfb.log" || fail "no X server of our own"
    xvfbPid=$XVFB_PID
}
startGame() {
    (
        cd "$scratch/run"
        if [ -n "$libraryPath" ]; then
            export LD_LIBRARY_PATH=$libraryPath
        fi
        # A sanitized game must accept the shim, which is built without the sanitizers.
        SDL_VIDEODRIVER=x11 LD_PRELOAD=$idleShim \
            ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
            exec "$binary" >stdout.txt 2>"$scratch/game.log" </dev/null
    ) &
    gamePid=$!
}

findWindow() { timeout 5 xdotool search --name "^${caption}\$" | grep . >/dev/null; }

# Another test's X server starting at the same moment can still take the display from
# under the game (the game then can't reach it and says so): that alone is tried again,
# on a new server.
for attempt in 1 2 3; do
    startXServer
    startGame
    for try in $(seq 100); do
        findWindow && break
        kill -0 "$gamePid" 2>/dev/null || break
        sleep 0.1
    done
    findWindow && break
    if kill -0 "$gamePid" 2>/dev/null; then
        fail "waited 10 s for a window named '$caption'"
    fi
    wait "$gamePid" || true
    gamePid=
    grep -q "^Can't init the SDL: " "$scratch/run/stdout.txt" ||
        fail "the game ended before its window appeared"
    [ "$attempt" -lt 3 ] || fail "the game could not reach its X server in 3 tries"
    echo "retry: the game could not reach the X server on $DISPLAY: $(cat "$scratch/run/stdout.txt")"
    stop_process "$xvfbPid"
    xvfbPid=
done
window=$(timeout 5 xdotool search --name "^${caption}\$" | head -n 1)
name=$(timeout 5 xprop -id "$window" WM_NAME)
[ "$name" = "WM_NAME(STRING) = \"$caption\"" ] || fail "the window's name is: $name"

# The first title frame has been flipped once the screen shows more than black.
captureScreen() {
    timeout 5 import -window root -type TrueColor -compress none "BMP3:$scratch/screen.bmp"
}
screenDrawn() { captureScreen && "$matcher" --drawn "$scratch/screen.bmp"; }
waitFor "the title on the screen" screenDrawn
if [ "${screenSpec%x*}" = 640x480 ]; then
    # The display mode is the screen's own size: the screen shows the display itself.
    screenShowsTitle() { captureScreen && "$matcher" "$picture" "$scratch/screen.bmp"; }
    waitFor "the screen to show the title picture exactly" screenShowsTitle
fi
kill -0 "$gamePid" 2>/dev/null || fail "the game ended on its own"

timeout 5 xdotool key F5
shotShowsTitle() { "$matcher" "$picture" "$scratch/run/screenshot.bmp"; }
waitFor "screenshot.bmp showing the title picture" shotShowsTitle

# A held F5 saves once: the X server repeats a held key (every 40 ms after 660 ms),
# and the game never turns key repeat on.
rm -f "$scratch/run/screenshot.bmp"
timeout 5 xdotool keydown F5
waitFor "screenshot.bmp after F5 went down" shotShowsTitle
rm -f "$scratch/run/screenshot.bmp"
sleep 1.5
timeout 5 xdotool keyup F5
sleep 0.5  # a dozen passes: time enough for repeats to be drained and saved
[ ! -e "$scratch/run/screenshot.bmp" ] || fail "a held F5 saved more than once"

# The pointer over the middle of the game's window, where its buttons count.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$window")"
timeout 5 xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
captureScreen && cp "$scratch/screen.bmp" "$scratch/title.bmp"
screenChanged() { captureScreen && ! compare -metric AE "$scratch/title.bmp" "$scratch/screen.bmp" null: 2>/dev/null; }
for button in 3 2; do
    timeout 5 xdotool mousedown $button
    sleep 0.5  # a dozen title passes with the button held
    timeout 5 xdotool mouseup $button
    sleep 0.2
    ! screenChanged || fail "holding mouse button $button left the title"
done
case $start in
    space) timeout 5 xdotool keydown space ;;
    button1) timeout 5 xdotool mousedown 1 ;;
    *) fail "unknown way to start: $start" ;;
esac
waitFor "play to replace the title after $start went down" screenChanged
case $start in
    space) timeout 5 xdotool keyup space ;;
    button1) timeout 5 xdotool mouseup 1 ;;
esac

# In play, the mouse steers: motion across moves the ship across and never up or down.
shipPicture=$scratch/run/images/ship.bmp
shipInScreenshot() {
    rm -f "$scratch/run/screenshot.bmp"
    timeout 5 xdotool key F5
    waitFor "a screenshot of play" test -s "$scratch/run/screenshot.bmp"
    sleep 0.1  # the game writes the file in one go, but let it finish
    "$matcher" --find "$shipPicture" "$scratch/run/screenshot.bmp" ||
        fail "the ship is not once in the screenshot: $("$matcher" --find "$shipPicture" "$scratch/run/screenshot.bmp" | wc -l) places"
}
read -r shipX shipY < <(shipInScreenshot)
[ -n "$shipY" ] || fail "no ship found in play"
for move in 40 -40; do
    timeout 5 xdotool mousemove_relative -- "$move" 0
    sleep 0.3  # several passes
    read -r x y < <(shipInScreenshot)
    [ "$y" = "$shipY" ] || fail "mouse motion across moved the ship from y $shipY to $y"
    if [ "$move" -gt 0 ]; then
        [ "$x" -gt "$shipX" ] || fail "mouse motion right left the ship at x $x (was $shipX)"
    else
        [ "$x" -lt "$shipX" ] || fail "mouse motion left left the ship at x $x (was $shipX)"
    fi
    echo "mouse motion $move across: ship from x $shipX to $x, y $y"
    shipX=$x
done

timeout 5 xdotool key Escape
waitFor "the game to end after Escape" gameEnded
status=0
wait "$gamePid" || status=$?
gamePid=
[ "$status" -eq 0 ] || fail "the game ended with status $status after Escape"
[ ! -s "$scratch/run/stdout.txt" ] || fail "the game printed: $(cat "$scratch/run/stdout.txt")"
echo "ok ($library, $screenSpec): window $window, F5 saved the title, held F5 saved once, right and middle buttons kept the title, $start left it, the mouse steered across, Escape gave 0"
