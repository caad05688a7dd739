#!/usr/bin/env bash
# The real binary's fatal start-up failures, headless, under both SDL 1.2 libraries:
# a title picture that is missing or not a BMP, and a video driver SDL can't start.
# Each prints its one message with no line end and exits with status 1 (not a signal).
#
# Usage: startup_failures.sh BINARY SRCDIR SCRATCHDIR
set -uo pipefail

binary=$(realpath "$1") srcdir=$2 scratch=$3
splash=$srcdir/images/splash.bmp
source "$(dirname "${BASH_SOURCE[0]}")/../support/sdl_libraries.sh"
compat=$(quarvix_compat_dir) || exit 1
failures=0

rm -rf "$scratch"
mkdir -p "$scratch"
[ -s "$splash" ] || { echo "FAIL: no $splash to cut short"; exit 1; }
# ldd's whole output first: grep -q leaving early would make ldd die of SIGPIPE.
libraries=$(LD_LIBRARY_PATH=$compat ldd "$binary")
grep -q "libSDL-1.2.so.0 => $compat/" <<<"$libraries" ||
    { echo "FAIL: LD_LIBRARY_PATH=$compat does not choose sdl12-compat"; exit 1; }

# Makes a fresh working directory for one case; the case's set-up runs inside it.
prepare() {
    local dir=$1
    shift
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && eval "$*")
}

# Runs the binary in dir with the given library and driver; sets status and out.
run() {
    local dir=$1 library=$2 driver=$3
    (
        cd "$dir"
        [ "$library" = compat ] && export LD_LIBRARY_PATH=$compat
        SDL_VIDEODRIVER=$driver exec timeout 30 "$binary" >stdout.bin 2>stderr.txt </dev/null
    )
    status=$?
    out=$(cat "$dir/stdout.bin"; echo x)  # the x keeps a trailing line end visible
    out=${out%x}
}

check() {
    local what=$1 expectedStatus=$2 verdict=$3
    if [ "$status" -ne "$expectedStatus" ] || [ -n "$verdict" ]; then
        local why=$verdict
        if [ "$status" -ne "$expectedStatus" ]; then
            why="status $status$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))"), not $expectedStatus; $why"
        fi
        echo "FAIL $what: $why; stdout was [$(printf %q "$out")]"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

splashMessage="Can't load splash screen image!"
declare -A setups=(
    [no_images_directory]=":"
    [no_splash_file]="mkdir images"
    [splash_is_text]="mkdir images && printf 'This is the title picture.\n' >images/splash.bmp"
    [splash_is_empty]="mkdir images && : >images/splash.bmp"
    [splash_header_cut_short]="mkdir images && head -c 20 '$splash' >images/splash.bmp"
    [splash_without_pixels]="mkdir images && head -c 1078 '$splash' >images/splash.bmp"
    [splash_half_its_pixels]="mkdir images && head -c 150000 '$splash' >images/splash.bmp"
    [splash_is_a_directory]="mkdir -p images/splash.bmp"
)

for library in classic compat; do
    for name in $(printf '%s\n' "${!setups[@]}" | sort); do
        dir=$scratch/$library/$name
        prepare "$dir" "${setups[$name]}"
        run "$dir" "$library" dummy
        verdict=
        [ "$out" = "$splashMessage" ] || verdict="wrong message"
        check "$library $name" 1 "$verdict"
    done

    # SDL itself can't start: its own reason follows the prefix, and that reason
    # differs between the libraries.
    dir=$scratch/$library/no_such_video_driver
    prepare "$dir" "cp -r '$srcdir/images' images"
    run "$dir" "$library" nosuchdriver
    prefix="Can't init the SDL: "
    verdict=
    if [ "${out#"$prefix"}" = "$out" ]; then
        verdict="no '$prefix' prefix"
    elif [ -z "${out#"$prefix"}" ]; then
        verdict="no text from SDL after the prefix"
    elif [ "${out%$'\n'}" != "$out" ]; then
        verdict="a line end after the message"
    fi
    check "$library no_such_video_driver" 1 "$verdict"
    echo "     ($library says: $out)"
done

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
