#!/usr/bin/env bash
# Runs one row of cases.txt against the real binary on one SDL 1.2 library (see the
# table's header for what each column means), headless, in a scratch directory.
#
# Usage: run_case.sh BINARY SRCDIR SCRATCHDIR NAME LIBRARY
set -uo pipefail

binary=$(realpath "$1") srcdir=$2 scratch=$3 name=$4 library=$5
here=$(dirname "${BASH_SOURCE[0]}")
build=$(dirname "$binary")
shim=$build/tests/support/libquarvix_hold_space.so
idleShim=$build/tests/support/libquarvix_idle_clock.so
matcher=$build/tests/xwindow/title_pixels_match
source "$here/../support/sdl_libraries.sh"
libraryPath=$(quarvix_library_path "$library") || exit 1

row=$(grep -v '^#' "$here/cases.txt" | awk -F'|' -v n="$name" '{k = $1; gsub(/ /, "", k)} k == n')
[ -n "$row" ] || { echo "FAIL: no case $name in cases.txt"; exit 2; }
field() { awk -F'|' -v i="$1" '{v = $i; gsub(/^ +| +$/, "", v); print v}' <<<"$row"; }
tool=$(field 2) images=$(field 3) driver=$(field 4) held=$(field 5) presses=$(field 6)
wantStatus=$(field 7) wantOut=$(field 8) check=$(field 9)
if [ "$wantOut" = "@missing" ]; then
    # The message of the picture the run lacks, from the one table of missing pictures:
    # FILE of without:FILE, else the first picture the game reads.
    table=$here/../support/missing_pictures.table
    missing=
    [[ $images == without:* ]] && missing=${images#without:}
    wantOut=$(awk -F' *[|] *' -v want="$missing" \
        '!/^#/ && NF == 3 && (want == "" || $1 == want) { print $3; exit }' "$table")
    [ -n "$wantOut" ] || { echo "FAIL: no row for '${missing:-the first picture}' in $table"; exit 2; }
fi

if [ -n "$libraryPath" ]; then
    # ldd's whole output first: grep -q leaving early would make ldd die of SIGPIPE.
    libraries=$(LD_LIBRARY_PATH=$libraryPath ldd "$binary")
    grep -q "libSDL-1.2.so.0 => $libraryPath/" <<<"$libraries" ||
        { echo "FAIL: LD_LIBRARY_PATH=$libraryPath does not choose sdl12-compat"; exit 1; }
fi

dir=$scratch/run
rm -rf "$scratch"
mkdir -p "$dir"
splash=$srcdir/images/splash.bmp
case $images in
    project) cp -r "$srcdir/images" "$dir/" ;;
    none) ;;
    empty) mkdir "$dir/images" ;;
    without:*) cp -r "$srcdir/images" "$dir/" && rm "$dir/images/${images#without:}" ;;
    splash_text) mkdir "$dir/images" && printf 'This is the title picture.\n' >"$dir/images/splash.bmp" ;;
    splash_empty) mkdir "$dir/images" && : >"$dir/images/splash.bmp" ;;
    splash_dir) mkdir -p "$dir/images/splash.bmp" ;;
    splash_cut:*) mkdir "$dir/images" && head -c "${images#splash_cut:}" "$splash" >"$dir/images/splash.bmp" ;;
    *) echo "FAIL: unknown images '$images'"; exit 2 ;;
esac || { echo "FAIL: can't lay out '$images'"; exit 1; }

environment=(SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy)
[ -z "$libraryPath" ] || environment+=(LD_LIBRARY_PATH=$libraryPath)
if [ "$held" != - ]; then
    for preload in "$shim" "$idleShim"; do
        [ -e "$preload" ] || { echo "FAIL: $preload is missing"; exit 1; }
    done
    # The hold shim, then the idle clock shim (SDL's clock, without a core kept busy
    # by the game's wait for each pass); both are built without the sanitizers, and a
    # sanitized game must accept them.
    environment+=(LD_PRELOAD=$shim:$idleShim QUARVIX_SHIM_HOLD=$held QUARVIX_SHIM_KEYDOWNS=$presses
                  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0)
fi
run=(timeout 60 "$binary")
if [ "$tool" = valgrind ]; then
    command -v valgrind >/dev/null || { echo "FAIL: valgrind is not installed"; exit 1; }
    run=(timeout 300 valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=all
         --errors-for-leak-kinds=definite --num-callers=30 --log-file="$scratch/valgrind.log"
         "$binary")
fi
(cd "$dir" && exec env "${environment[@]}" "${run[@]}" >stdout.bin 2>stderr.txt </dev/null)
status=$?
out=$(cat "$dir/stdout.bin"; echo x)  # the x keeps a trailing line end visible
out=${out%x}

problems=()
if [ "$status" -ne "$wantStatus" ]; then
    why="status $status, not $wantStatus"
    [ "$status" -gt 128 ] && why+=" (signal $((status - 128)))"
    [ "$status" -eq 99 ] && [ "$tool" = valgrind ] && why+=" (memcheck found errors)"
    problems+=("$why")
fi
case $check in
    sdl_reason)
        prefix="Can't init the SDL: "
        if [ "${out#"$prefix"}" = "$out" ]; then
            problems+=("no '$prefix' prefix")
        elif [ -z "${out#"$prefix"}" ]; then
            problems+=("no text from SDL after the prefix")
        elif [ "${out%$'\n'}" != "$out" ]; then
            problems+=("a line end after the message")
        fi
        echo "($library says: $out)" ;;
    *) [ "$out" = "$wantOut" ] || problems+=("stdout was [$(printf %q "$out")], not [$wantOut]") ;;
esac
case $check in
    title_shot)
        verdict=$("$matcher" "$dir/images/splash.bmp" "$dir/screenshot.bmp") ||
            problems+=("screenshot.bmp is not the title picture: $verdict") ;;
    no_shot) [ ! -e "$dir/screenshot.bmp" ] || problems+=("a screenshot without F5") ;;
    play_freed)
        log=$scratch/valgrind.log
        grep -q 'ERROR SUMMARY: 0 errors' "$log" || problems+=("memcheck errors, see $log")
        ! grep -q 'definitely lost: [1-9]' "$log" || problems+=("memory definitely lost, see $log")
        # A loss record whose stack runs through the play state's set-up: something it
        # made is still allocated at exit. (The title picture stays loaded once the
        # title is left; its blocks are not the play state's.)
        if awk '/ in loss record /{rec=1; buf=$0; next}
                rec && /^==[0-9]+== *$/ {rec=0; if (buf ~ /enterPlay|loadImage|Ship::Ship|createEnemies|createExplosions/) {print buf; found=1}; next}
                rec {buf = buf "\n" $0}
                END {exit found ? 0 : 1}' "$log" >"$scratch/play_blocks"; then
            problems+=("blocks of the play state still allocated at exit: $(head -40 "$scratch/play_blocks")")
        fi ;;
    sdl_reason | -) ;;
    *) echo "FAIL: unknown check '$check'"; exit 2 ;;
esac

if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL $name on $library: ${problems[*]}"
    sed 's/^/     stderr: /' "$dir/stderr.txt" | head -20
    exit 1
fi
echo "ok   $name on $library"
