#!/usr/bin/env bash
# Makes the two fresh Wine prefixes the Windows tests share, once per test run:
#   BASE/game     for the real game, made with an X display of its own set, the way
#                 the game then runs (a trial with a prefix made without one gave the
#                 game no window: "Can't init the SDL: Couldn't create window")
#   BASE/console  for the replay driver, which needs no display
# They are two because Wine's session (its server and desktop process) belongs to a
# prefix and keeps the display it started with: a headless run would leave the game
# a desktop of the wrong size, placed off the screen.
# Usage: make_prefixes.sh BASE
set -euo pipefail
base=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine_env.sh"
source "$here/../support/x_server.sh"

rm -rf "$base"
mkdir -p "$base"
xvfbPid=
stopAll() {
    [ -z "$xvfbPid" ] || stop_process "$xvfbPid"
}
trap stopAll EXIT

# Runs wineboot in a prefix and waits, with a bound, for its session to end.
boot() {
    local prefix=$1 log=$2 start
    start=$(date +%s)
    (
        quarvix_wine_env "$prefix"
        timeout 180 wineboot -i >"$log" 2>&1 </dev/null
        timeout 60 wineserver -w
    ) || { cat "$log"; echo "FAIL: wineboot in $prefix"; exit 1; }
    [ -f "$prefix/system.reg" ] || { cat "$log"; echo "FAIL: no registry in $prefix"; exit 1; }
    echo "made $prefix in $(($(date +%s) - start)) s"
}

(unset DISPLAY; boot "$base/console" "$base/console.log")
start_x_server 640x480x24 "$base/xvfb.log" || { echo "FAIL: no X server of our own"; exit 1; }
xvfbPid=$XVFB_PID
boot "$base/game" "$base/game.log"
