#!/usr/bin/env bash
# Runs one row of cases.txt (see its header) against the real binary on one SDL 1.2
# library, headless, with the virtual pad preloaded, and checks the ship's moves and
# shots that the pad's log shows.
#
# Usage: play_pad.sh BINARY SRCDIR SCRATCHDIR NAME LIBRARY
set -uo pipefail

binary=$(realpath "$1") srcdir=$2 scratch=$3 name=$4 library=$5
here=$(dirname "${BASH_SOURCE[0]}")
build=$(dirname "$binary")
padShim=$build/tests/gamepad/libquarvix_virtual_pad.so
holdShim=$build/tests/support/libquarvix_hold_space.so
source "$here/../support/sdl_libraries.sh"
libraryPath=$(quarvix_library_path "$library") || exit 1

row=$(grep -v '^#' "$here/cases.txt" | awk -F'|' -v n="$name" '{k = $1; gsub(/ /, "", k)} k == n')
[ -n "$row" ] || { echo "FAIL: no case $name in cases.txt"; exit 2; }
field() { awk -F'|' -v i="$1" '{v = $i; gsub(/^ +| +$/, "", v); print v}' <<<"$row"; }
pad=$(field 2) script=$(field 4) escape=$(field 5) checks=$(field 6)
# The reload time as the tests write it down, not the game's: a change to the game's
# alone fails the shots check.
rules=$srcdir/tests/support/rules.h
reloadMs=$(sed -n 's/^constexpr Uint32 RELOAD_MS = \([0-9]*\);.*/\1/p' "$rules")
[ -n "$reloadMs" ] || { echo "FAIL: no RELOAD_MS in $rules"; exit 2; }
for shim in "$padShim" "$holdShim"; do
    [ -e "$shim" ] || { echo "FAIL: $shim is missing"; exit 1; }
done

rm -rf "$scratch"
mkdir -p "$scratch/run"
cp -r "$srcdir/images" "$scratch/run/"

# One run: the pad shim first, then the hold shim for Escape, held keys and its clock
# of reads (1 ms a read: the same game time in every run, and no 40 ms burnt a pass).
# play LOG SCRIPT [VAR=value...]; sets $status.
play() {
    local log=$1 padScript=$2
    shift 2
    local environment=(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
        "LD_PRELOAD=$padShim:$holdShim" QUARVIX_SHIM_CLOCK=reads QUARVIX_SHIM_HOLD=
        "QUARVIX_PAD_SCRIPT=$padScript" "QUARVIX_PAD_LOG=$log"
        SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
    [ -z "$libraryPath" ] || environment+=("LD_LIBRARY_PATH=$libraryPath")
    [ "$pad" != controller ] || environment+=(QUARVIX_PAD_TYPE=controller SDL12COMPAT_USE_GAME_CONTROLLERS=1)
    [ "${pad%%=*}" != hint ] || environment+=("SDL12COMPAT_USE_GAME_CONTROLLERS=${pad#hint=}")
    # Joysticks refused: the keys play, space and the right arrow held from pass 3
    # (see the space run below for the 4).
    [ "$pad" != refused ] ||
        environment+=(QUARVIX_PAD_REFUSE=1 QUARVIX_SHIM_HOLD=32,275 QUARVIX_SHIM_HOLD_FROM=4)
    [ "$escape" = - ] || environment+=("QUARVIX_SHIM_KEYDOWNS=$escape:27")
    (cd "$scratch/run" && exec env "${environment[@]}" "$@" timeout 30 "$binary" \
        >"$scratch/stdout" 2>"$scratch/stderr" </dev/null)
    status=$?
}

problems=()
log=$scratch/pad.log
play "$log" "$script"
[ "$status" -eq 0 ] || problems+=("status $status, not 0")
[ ! -s "$scratch/stdout" ] || problems+=("printed [$(head -c 200 "$scratch/stdout")]")
[ -s "$log" ] || problems+=("no frame was flipped")

# The ship's place at flip N on AXIS, from the log.
at() { awk -v n="$1" -v axis="$2" '$2 == n { print (axis == "x" ? $6 : $7) }' "$log"; }
# Shots, one "FLIP TICKS" a line.
shots() { awk '$9 == 1 { print $2, $4 }' "$1"; }

IFS=, read -ra items <<<"$checks"
for item in "${items[@]}"; do
    case $item in
        [xy]:*:*-*)
            IFS=:- read -r axis step from to <<<"$item"
            for ((f = from + 1; f <= to; ++f)); do
                before=$(at $((f - 1)) "$axis") now=$(at "$f" "$axis")
                if [ -z "$now" ] || [ -z "$before" ]; then
                    problems+=("no ship at flip $((f - 1)) or $f")
                    break
                elif [ "$now" = - ] && [ "$f" -ge 3 ]; then
                    problems+=("no ship at flip $f: the title was not left in pass 3")
                    break
                elif [ "$before" = - ] && [ "$now" = - ]; then
                    continue  # passes 1 and 2: the title
                elif [ "$before" = - ] || [ $((now - before)) -ne "$step" ]; then
                    [ "$before" = - ] && [ "$step" -eq 0 ] && continue  # play's first frame
                    problems+=("$axis moved from $before to $now at flip $f, not by $step")
                    break
                fi
            done ;;
        shots)
            shots "$log" >"$scratch/pad.shots"
            count=$(wc -l <"$scratch/pad.shots")
            [ "$count" -ge 4 ] || problems+=("$count shots, not at least 4")
            gaps=$(awk -v reload="$reloadMs" 'NR > 1 && $2 - t <= reload { print "flip " $1 " " $2 - t " ms after the last" } { t = $2 }' \
                "$scratch/pad.shots")
            [ -z "$gaps" ] || problems+=("shots too close: $gaps")
            # The same run with space held instead of button 0, seen from the same
            # pass 3. (The hold shim's pass count moves on at the end of each drain,
            # so the frame of pass P sees keys held "from pass P + 1".)
            spaceScript=$(sed 's/2:b0=1;\?//' <<<"$script")
            play "$scratch/space.log" "$spaceScript" QUARVIX_SHIM_HOLD=32 QUARVIX_SHIM_HOLD_FROM=4
            shots "$scratch/space.log" >"$scratch/space.shots"
            cmp -s <(cut -d' ' -f1 "$scratch/pad.shots") <(cut -d' ' -f1 "$scratch/space.shots") ||
                problems+=("shots at flips $(cut -d' ' -f1 "$scratch/pad.shots" | tr '\n' ' ')with" \
                    "the pad, $(cut -d' ' -f1 "$scratch/space.shots" | tr '\n' ' ')with space")
            ;;
        ends_by:*)
            last=$(awk 'END { print $2 }' "$log")
            [ -n "$last" ] && [ "$last" -le "${item#ends_by:}" ] ||
                problems+=("the run went on to flip $last, past ${item#ends_by:}") ;;
        *) echo "FAIL: unknown check '$item'"; exit 2 ;;
    esac
done

if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL $name on $library: ${problems[*]}"
    sed 's/^/     stderr: /' "$scratch/stderr" | head -20
    sed 's/^/     log: /' "$log" | head -40
    exit 1
fi
echo "ok   $name on $library"
