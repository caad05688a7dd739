#!/bin/bash
# The viewer (quarvix-runs) as a program, headless on SDL's dummy driver:
#   record LIB   records a scripted run (keys, mouse motion and button, firing, deaths
#                to game over) through the scripted-input preload, into OUT/desktop_run.*
#   play LIB     plays OUT/desktop_run.qrun, and its link, with every flip the same
#   escape LIB   records a run ended by Escape and plays it back, on one library
#   refusals     every damaged and foreign sample gets its message, and nothing hangs
#   altered      a run whose end was altered plays, and is told apart from its end
# Usage: viewer_test.sh ACTION VIEWER ROOT OUT SCRATCH [LIB]; the shim and the sample
# tool are found beside this group's build (OUT).
set -euo pipefail
action=$1 viewer=$2 root=$3 out=$4 scratch=$5 library=${6:-classic}
here=$(dirname "$0")
source "$root/tests/support/sdl_libraries.sh"
source "$root/tests/runs/end_words.sh"
export SDL_VIDEODRIVER=dummy
# The preload beside a sanitizer build, whose runtime would otherwise want to come first.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
LD_LIBRARY_PATH=$(quarvix_library_path "$library")
export LD_LIBRARY_PATH
shim=$out/libquarvix_scripted_input.so
bound=60 # seconds any one run of the viewer may take; a hang fails instead of waiting
rm -rf "$scratch" && mkdir -p "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The player's hands: the title, space, then spells of keys and of the mouse, firing,
# until the enemies have taken every life ("deaths"), or for a minute and then Escape.
write_script() {
    local rounds=60
    [ "$1" = escape ] && rounds=12
    {
        echo "# the title, then space"
        echo "4 - 0 0 0"
        echo "2 s 0 0 0"
        for _ in $(seq $rounds); do
            echo "25 ls 0 0 0"
            echo "25 rs 0 0 0"
            echo "15 - -6 0 1"
            echo "15 - 6 0 1"
            echo "10 u 0 -3 1"
            echo "10 d 1 1 0"
            echo "12 s 0 0 0"
        done
        if [ "$1" = escape ]; then
            echo escape
        fi
    } >"$2"
}

# record SCRIPT RUN FLIPS: records through the shim; its output in RUN.out.
record() {
    QUARVIX_RUNS_SCRIPT=$1 LD_PRELOAD=$shim timeout $bound "$viewer" record "$2" --no-pace \
        --data "$root" --flips "$3" --site https://quarvix.example/ >"$2.out" ||
        fail "recording ended with status $?: $(cat "$2.out")"
}

# play RUN FLIPS: plays and holds every flip to the recorded ones.
play() {
    timeout $bound "$viewer" play "$1" --no-pace --data "$root" --flips "$scratch/played" \
        >"$scratch/play.out" 2>&1 || fail "playing ${1:0:40} ended with status $?: $(cat "$scratch/play.out")"
    grep -q "ended as the run did" "$scratch/play.out" || fail "$(cat "$scratch/play.out")"
    cmp -s "$2" "$scratch/played" || fail "flips differ from the recording's (${1:0:40}, $library)"
}

case $action in
    record)
        write_script deaths "$scratch/script"
        record "$scratch/script" "$out/desktop_run.qrun" "$out/desktop_run.flips"
        grep -Eq "$(run_end_pattern game-over "[0-9]+" "[0-9]+" 0)" "$out/desktop_run.qrun.out" ||
            fail "the scripted run did not end at game over: $(cat "$out/desktop_run.qrun.out")"
        grep '^https://quarvix.example/#' "$out/desktop_run.qrun.out" >"$out/desktop_run.link" ||
            fail "no link printed"
        [ -s "$out/desktop_run.flips" ] || fail "no flips logged"
        ;;
    play)
        # sdl12-compat's flips cost more under the dummy driver: there the link alone.
        if [ "$library" = classic ]; then
            play "$out/desktop_run.qrun" "$out/desktop_run.flips"
        fi
        play "$(cat "$out/desktop_run.link")" "$out/desktop_run.flips"
        ;;
    escape)
        write_script escape "$scratch/script"
        record "$scratch/script" "$scratch/escaped.qrun" "$scratch/recorded"
        grep -Eq "$(run_end_pattern by-player)" "$scratch/escaped.qrun.out" ||
            fail "the run did not end on Escape: $(cat "$scratch/escaped.qrun.out")"
        play "$scratch/escaped.qrun" "$scratch/recorded"
        # A file that can't be written: status 5, and the run still given as its link.
        status=0
        QUARVIX_RUNS_SCRIPT=$scratch/script LD_PRELOAD=$shim timeout $bound "$viewer" record \
            "$scratch/no-such-folder/run.qrun" --no-pace --data "$root" >"$scratch/unsaved.out" \
            2>/dev/null || status=$?
        [ $status -eq 5 ] || fail "an unwritable run file gave status $status, not 5"
        link=$(grep '^#' "$scratch/unsaved.out") || fail "no link for the unsaved run"
        play "$link" "$scratch/recorded"
        ;;
    refusals)
        "$out/quarvix_runs_samples" "$scratch"
        count=0
        while IFS=$'\t' read -r name file error message; do
            forms=("$scratch/$file")
            # A link's text is also given as the word itself, as a player pastes it.
            [[ $file == *.txt ]] && forms+=("$(cat "$scratch/$file")")
            for form in "${forms[@]}"; do
                for verb in check play; do
                    status=0
                    timeout $bound "$viewer" "$verb" "$form" --data "$root" \
                        >"$scratch/out" 2>"$scratch/err" || status=$?
                    [ $status -eq 2 ] || fail "$name ($verb): status $status, not 2"
                    [ "$(cat "$scratch/err")" = "$message" ] ||
                        fail "$name ($verb): said '$(cat "$scratch/err")', not '$message' ($error)"
                done
            done
            count=$((count + 1))
        done <"$scratch/samples.tsv"
        [ $count -gt 0 ] || fail "no samples"
        ;;
    altered)
        "$out/quarvix_runs_samples" "$scratch" "$out/desktop_run.qrun"
        count=0
        while IFS=$'\t' read -r altered message; do
            status=0
            timeout $bound "$viewer" play "$scratch/$altered" --no-pace --data "$root" \
                >"$scratch/out" 2>"$scratch/err" || status=$?
            [ $status -eq 1 ] || fail "$altered: status $status, not 1: $(cat "$scratch/err")"
            [ "$(cat "$scratch/err")" = "$message" ] ||
                fail "$altered: said '$(cat "$scratch/err")', not '$message'"
            count=$((count + 1))
        done <"$scratch/altered.tsv"
        [ $count -eq 2 ] || fail "$count altered runs, not 2"
        ;;
    *) fail "unknown action $action" ;;
esac
echo "PASS: $action $library"
