#!/usr/bin/env bash
# The Windows zip's game under Wine, in a real X server (Xvfb, 640 x 480 x 24, the
# one mode it offers) with real keyboard input through XTEST (xdotool). Each run
# unpacks the zip into a folder of its own, as a player does, and starts quarvix.exe
# there by its full path, from another working directory, as a shortcut may.
#
# Usage: game_under_wine.sh CASE ZIP MATCHER PREFIX SCRATCH [FILE] TABLE
#   play     the title on the screen and in its F5 screenshot (saved in the game's
#            folder), space starting play, the right arrow moving the ship right
#            (F5 screenshots before and after), Escape ending with status 0
#   missing  FILE removed from images/: status 1, the message TABLE gives for it
#            (tests/support/missing_pictures.table) in stdout.txt beside the exe,
#            and the file named in stderr.txt there
#   zip      the zip's listing, then quarvix.exe started in the folder it was
#            unpacked into: the title on the screen, Escape ending with status 0
# MATCHER is tests/xwindow's title_pixels_match; PREFIX the Wine prefix made for the
# game (make_prefixes.sh).
set -euo pipefail
case=$1 zip=$(realpath "$2") matcher=$(realpath "$3") prefix=$4 scratch=$5
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/wine_env.sh"
source "$here/../support/x_server.sh"
quarvix_wine_env "$prefix"
caption='Quarvix - GFX and Code by Morvash'

rm -rf "$scratch"
mkdir -p "$scratch/game" "$scratch/elsewhere"
game=$scratch/game
(cd "$game" && unzip -q "$zip")
picture=$game/images/splash.bmp

xvfbPid= gamePid=
# The game first, then Wine's session of this prefix (its server and desktop, which
# hold the display), then the X server.
stopAll() {
    [ -z "$gamePid" ] || stop_process "$gamePid"
    timeout 20 wineserver -k 2>/dev/null || true
    [ -z "$xvfbPid" ] || stop_process "$xvfbPid"
}
trap stopAll EXIT

fail() {
    echo "FAIL ($case): $*"
    for log in "$scratch"/*.log "$game/stdout.txt" "$game/stderr.txt"; do
        [ -s "$log" ] && { echo "--- $log"; cat "$log"; echo; }
    done
    exit 1
}

# Wine starts its session on the first run, and a busy machine slows it several
# times over.
waitSeconds=60 waitStep=0.2
source "$here/../support/wait_for_game.sh"

# Sets status to the game's exit status once it has ended.
awaitEnd() {
    waitFor "the game to end" gameEnded
    status=0
    wait "$gamePid" || status=$?
    gamePid=
}

# The game reads held keys once a pass (25 a second): a key must stay down for a
# few passes to be seen, so every key is pressed, held and released.
press() {
    timeout 5 xdotool keydown "$1"
    sleep "${2:-0.2}"
    timeout 5 xdotool keyup "$1"
}

start_x_server 640x480x24 "$scratch/xvfb.log" || fail "no X server of our own"
xvfbPid=$XVFB_PID
startGame() {
    local dir=$1
    (cd "$dir" && exec wine "$game/quarvix.exe" >"$scratch/wine.log" 2>&1 </dev/null) &
    gamePid=$!
}
captureScreen() {
    timeout 5 import -window root -type TrueColor -compress none "BMP3:$scratch/screen.bmp"
}
screenShowsTitle() { captureScreen && "$matcher" "$picture" "$scratch/screen.bmp"; }
awaitTitle() {
    waitFor "a window named '$caption'" timeout 5 xdotool search --name "^${caption}\$"
    waitFor "the screen to show the title picture exactly" screenShowsTitle
}
# An F5 screenshot, moved to NAME once the game has written it whole.
screenshot() {
    local name=$1 size=
    rm -f "$game/screenshot.bmp"
    press F5
    waitFor "screenshot.bmp in the game's folder" test -s "$game/screenshot.bmp"
    until [ "$size" = "$(stat -c %s "$game/screenshot.bmp")" ]; do
        size=$(stat -c %s "$game/screenshot.bmp")
        sleep 0.2
    done
    mv "$game/screenshot.bmp" "$scratch/$name"
}
# Sets x and y to where the ship lies in a screenshot.
shipAt() {
    local place
    place=$("$matcher" --find "$game/images/ship.bmp" "$scratch/$1") ||
        fail "the ship is not once in $1"
    read -r x y <<<"$place"
}

case $case in
    play)
        startGame "$scratch/elsewhere"
        awaitTitle
        screenshot title.bmp
        "$matcher" "$picture" "$scratch/title.bmp" || fail "the F5 screenshot is not the title"
        [ ! -e "$scratch/elsewhere/screenshot.bmp" ] ||
            fail "the screenshot went to the working directory, not the game's folder"
        press space
        waitFor "play to replace the title" eval '! screenShowsTitle'
        screenshot before.bmp
        shipAt before.bmp
        x0=$x y0=$y
        press Right 0.5
        screenshot after.bmp
        shipAt after.bmp
        x1=$x y1=$y
        [ "$y1" = "$y0" ] || fail "the right arrow moved the ship from y $y0 to $y1"
        [ "$x1" -gt "$x0" ] || fail "the right arrow left the ship at x $x1 (was $x0)"
        press Escape
        awaitEnd
        [ "$status" -eq 0 ] || fail "the game ended with status $status after Escape"
        [ ! -s "$game/stdout.txt" ] || fail "the game printed: $(cat "$game/stdout.txt")"
        echo "ok: started from another folder, title on the screen and in F5's screenshot, space started, right arrow moved the ship from x $x0 to $x1 at y $y0, Escape gave 0"
        ;;
    missing)
        file=$6 table=$7
        expected=$(sed -n "s/^$file *| *\([a-z]*\) *| *//p" "$table")
        readIn=$(sed -n "s/^$file *| *\([a-z]*\) *|.*/\1/p" "$table")
        [ -n "$expected" ] || fail "$file is not in $table"
        rm "$game/images/$file"
        startGame "$scratch/elsewhere"
        if [ "$readIn" = loading ]; then
            awaitTitle
            press space
        fi
        awaitEnd
        [ "$status" -eq 1 ] || fail "the game ended with status $status without $file"
        [ "$(cat "$game/stdout.txt" 2>/dev/null)" = "$expected" ] ||
            fail "stdout.txt holds '$(cat "$game/stdout.txt" 2>/dev/null)', not '$expected'"
        # Which file and why, on standard error: in stderr.txt beside the exe.
        grep -q "^images/$file: " "$game/stderr.txt" 2>/dev/null ||
            fail "stderr.txt does not name images/$file"
        echo "ok: without $file, status 1, stdout.txt says: $expected; stderr.txt: $(tr -d '\r' <"$game/stderr.txt")"
        ;;
    zip)
        unzip -Z1 "$zip" | LC_ALL=C sort >"$scratch/listing.txt"
        printf '%s\n' LICENSE.txt README.txt SDL-LGPL-2.1.txt SDL-SOURCE.txt SDL.dll images/ \
            images/{bullet1,bullet2,bullet3,bullet4,destructions,enemy,lives,nums,score,ship,splash}.bmp \
            quarvix.exe quarvix-runs.exe | LC_ALL=C sort >"$scratch/expected.txt"
        diff "$scratch/expected.txt" "$scratch/listing.txt" >"$scratch/listing.log" ||
            fail "the zip holds other files than it should"
        grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$game/SDL-LGPL-2.1.txt" &&
            grep -q 'Version 2.1' "$game/SDL-LGPL-2.1.txt" || fail "SDL-LGPL-2.1.txt is not the LGPL 2.1"
        grep -q "Debian's source package libsdl1.2 [0-9]" "$game/SDL-SOURCE.txt" &&
            grep -q 'apt-get source libsdl1.2' "$game/SDL-SOURCE.txt" ||
            fail "SDL-SOURCE.txt does not say which source package, or how to get it"
        cmp -s <(tr -d '\r' <"$game/LICENSE.txt") "$here/../../LICENSE" ||
            fail "LICENSE.txt is not the game's licence"
        for exe in quarvix.exe quarvix-runs.exe; do
            if x86_64-w64-mingw32-objdump -h "$game/$exe" | grep -q '\.debug'; then
                fail "$exe is not stripped"
            fi
        done
        # Gamepads on Windows: SDL.dll reads them through winmm. (Wine offers a test
        # no pad, so that the zip still plays with the driver in is what runs here.)
        # objdump's whole output first: grep -q leaving early would kill it with SIGPIPE.
        imports=$(x86_64-w64-mingw32-objdump -p "$game/SDL.dll")
        grep -q 'joyGetPosEx' <<<"$imports" ||
            fail "SDL.dll was built without its joystick driver (winmm)"
        startGame "$game"
        awaitTitle
        press Escape
        awaitEnd
        [ "$status" -eq 0 ] || fail "the game ended with status $status after Escape"
        echo "ok: the zip holds $(wc -l <"$scratch/listing.txt") entries as it should; unpacked, its quarvix.exe showed the title and Escape gave 0"
        ;;
    *) fail "unknown case" ;;
esac
