#!/usr/bin/env bash
# Remakes the README's pictures from the game's own F5 screenshots: runs the built game
# under Xvfb with the tree's images/, saves the title, then plays a little (space held,
# sweeping left and right) and saves a play frame every few passes. Writes title.png
# and play-NN.png into OUT; pick a play frame (one with explosions shows the most) and
# copy it and title.png into docs/ as play.png and title.png.
#   docs/take_screenshots.sh [BINARY] [OUT]      (defaults: build/quarvix, /tmp/quarvix-shots)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game=$(readlink -f "${1:-$root/build/quarvix}")
out=${2:-/tmp/quarvix-shots}
for tool in Xvfb xdotool convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/run"
ln -s "$root/images" "$out/run/images"

source "$root/tests/support/wait_for.sh"

Xvfb -displayfd 4 -screen 0 640x480x24 -nolisten tcp -noreset 4>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
game_pid=
trap 'kill $game_pid $xvfb_pid 2>/dev/null || true' EXIT
display_known() { [ -s "$out/display" ]; }
wait_for 10 display_known || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$out/display")"
export DISPLAY

(cd "$out/run" && exec timeout 120 "$game") >"$out/game.out" 2>&1 &
game_pid=$!
window_shown() { xdotool search --name '^Quarvix' >/dev/null 2>&1; }
wait_for 10 window_shown || { echo "no game window: $(cat "$out/game.out")" >&2; exit 1; }
sleep 1  # a few title passes, so the display shows the title

# Saves the display as OUT/NAME.png.
shot() {
    rm -f "$out/run/screenshot.bmp"
    xdotool key F5
    saved() { [ -s "$out/run/screenshot.bmp" ]; }
    wait_for 5 saved || { echo "no screenshot" >&2; exit 1; }
    sleep 0.1  # let the write finish
    convert "$out/run/screenshot.bmp" "$out/$1.png"
}

shot title
xdotool keydown space
n=0
for _ in 1 2 3 4 5 6 7 8; do
    for direction in Left Right Right Left; do
        xdotool keydown "$direction"
        for _ in 1 2 3; do
            n=$((n + 1))
            shot "play-$(printf %02d "$n")"
        done
        xdotool keyup "$direction"
    done
done
xdotool keyup space
xdotool key Escape
game_exited() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 10 game_exited || { echo "the game did not end on Escape" >&2; exit 1; }
echo "pictures in $out"
