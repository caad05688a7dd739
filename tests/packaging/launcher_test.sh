#!/usr/bin/env bash
# The launcher's choices, seen from the running game: for each setting a player may
# have, which SDL 1.2 library the game really mapped and what it found in its
# environment; then the launcher's refusals, each one line on standard error and
# status 1, and that nothing of the player's is changed by any run.
#   launcher_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail

build=$1 scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
# Prints its argument without the blanks around it.
trim() {
    local s=$1
    s=${s#"${s%%[![:space:]]*}"}
    printf '%s' "${s%"${s##*[![:space:]]}"}"
}
source "$(dirname "${BASH_SOURCE[0]}")/running_game.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
scratch_launch_setup "$scratch"
prefix="$scratch/prefix with space"
cmake --install "$build" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/quarvix"
program="$prefix/libexec/quarvix/quarvix"

# Both libraries, where Debian puts them: the classic one is what the program links.
ldd_out=$(ldd "$program")
classic=$(sed -n 's|^[[:space:]]*libSDL-1\.2\.so\.0 => \(/[^ ]*\) .*|\1|p' <<<"$ldd_out")
[ -n "$classic" ] || fail "the program links no libSDL-1.2.so.0: $ldd_out"
compat=${classic%/*}/sdl12-compat
# The files the links point at, named by their full versions (libSDL-1.2.so.0.11.4).
classic_file=$(readlink -f "$classic")
compat_file=$(readlink -f "$compat/libSDL-1.2.so.0")
[ -e "$compat/libSDL-1.2.so.0" ] || fail "sdl12-compat is not installed in $compat"
empty="$scratch/no libraries"
mkdir -p "$empty"

# The player's own things, which no run may change: screenshots and an images
# directory of their own (in a second data directory, as it replaces the pictures).
home="$scratch/home"
data="$home/.local/share/quarvix"
mkdir -p "$data"
echo "an earlier screenshot" >"$data/screenshot.bmp"

# Case | settings, separated by ";" | library mapped | SDL12COMPAT_SCALE_METHOD seen |
# LD_LIBRARY_PATH seen
cases="
nothing set                    |                                             | compat  | nearest | $compat
QUARVIX_SDL=classic            | QUARVIX_SDL=classic                         | classic | (unset) | (unset)
QUARVIX_SDL=compat             | QUARVIX_SDL=compat                          | compat  | nearest | $compat
QUARVIX_SDL empty: the default | QUARVIX_SDL=                                | compat  | nearest | $compat
own scaling method stands      | SDL12COMPAT_SCALE_METHOD=linear             | compat  | linear  | $compat
own empty scaling method       | SDL12COMPAT_SCALE_METHOD=                   | compat  |         | $compat
path naming classic stands     | LD_LIBRARY_PATH=${classic%/*}               | classic | (unset) | ${classic%/*}
path naming compat stands      | LD_LIBRARY_PATH=/nowhere:$compat            | compat  | (unset) | /nowhere:$compat
path without SDL is kept       | LD_LIBRARY_PATH=/nowhere                    | compat  | nearest | $compat:/nowhere
preload of classic stands      | LD_PRELOAD=$classic                         | classic | (unset) | (unset)
preload of compat stands       | LD_PRELOAD=/nowhere/x.so:$compat/libSDL-1.2.so.0 | compat | (unset) | (unset)
preload by full version stands | LD_PRELOAD=$classic_file                    | classic | (unset) | (unset)
compat by full version stands  | LD_PRELOAD=/nowhere/x.so:$compat_file       | compat  | (unset) | (unset)
preloads split at blanks       | LD_PRELOAD=$compat/libSDL-1.2.so.0 /nowhere/x.so | compat | (unset) | (unset)
preloads split at blank runs   | LD_PRELOAD=$classic_file   /nowhere/x.so    | classic | (unset) | (unset)
preload without SDL is kept    | LD_PRELOAD=/nowhere/x.so                    | compat  | nearest | $compat
no sdl12-compat: classic       | QUARVIX_SDL_LIBDIR=$empty                   | classic | (unset) | (unset)
"
while IFS='|' read -r name settings library scale path; do
    name=$(trim "$name") library=$(trim "$library") scale=$(trim "$scale") path=$(trim "$path")
    [ -n "$name" ] || continue
    args=(HOME="$home")
    IFS=';' read -r -a extra <<<"$(trim "$settings")"
    args+=("${extra[@]}")
    start_game "$scratch/game.log" "$launcher" "${args[@]}"
    if ! wait_game_mapped "$program"; then
        stop_game
        fail "$name: the game did not start: $(cat "$scratch/game.log")"
    fi
    seen="$(sdl_library) | $(game_env SDL12COMPAT_SCALE_METHOD) | $(game_env LD_LIBRARY_PATH)"
    stop_game
    [ "$seen" = "$library | $scale | $path" ] ||
        fail "$name: the game saw library | scale | path = $seen; expected $library | $scale | $path"
done <<<"$cases"

# --- refusals ----------------------------------------------------------------------

# One line on standard error, nothing on standard output, status 1.
expect_refusal() {
    local name=$1 pattern=$2 status=0 out err
    shift 2
    out=$(cd "$LAUNCH_DIR" && env -u XDG_DATA_HOME -u QUARVIX_SDL "${LAUNCH_ENV[@]}" \
        SDL_VIDEODRIVER=dummy "$@" timeout 10 "$launcher" 2>"$scratch/err") || status=$?
    err=$(cat "$scratch/err")
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    if [ "$status" != 1 ] || [ -n "$out" ] || [ "$(wc -l <"$scratch/err")" != 1 ] ||
        [[ "$err" != quarvix:\ $pattern ]]; then
        fail "$name: status $status, standard output: $out, standard error: $err"
    fi
}

echo "not a directory" >"$scratch/a file"
refusals="
unknown QUARVIX_SDL          | *QUARVIX_SDL*classic or compat*bogus*    | HOME=$home;QUARVIX_SDL=bogus
QUARVIX_SDL=compat, none     | *sdl12-compat is not installed*          | HOME=$home;QUARVIX_SDL=compat;QUARVIX_SDL_LIBDIR=$empty
no HOME, no XDG_DATA_HOME    | *neither XDG_DATA_HOME nor HOME is set*  | HOME=
relative HOME                | *HOME is not an absolute path*           | HOME=home
HOME is a file               | *can't make*$scratch/a file/.local/share/quarvix* | HOME=$scratch/a file
XDG_DATA_HOME under a file   | *can't make*$scratch/a file/x/quarvix*   | XDG_DATA_HOME=$scratch/a file/x;HOME=$home
"
while IFS='|' read -r name pattern settings; do
    name=$(trim "$name") pattern=$(trim "$pattern")
    [ -n "$name" ] || continue
    IFS=';' read -r -a extra <<<"$(trim "$settings")"
    expect_refusal "$name" "$pattern" "${extra[@]}"
done <<<"$refusals"

# A data directory the player can't write to: the game would lose its screenshots
# without a word. Root writes anywhere, so as root the run is the nobody user's, on
# a copy of the installation in a folder of its own under /tmp: the checkout may lie
# below a folder that only root may enter (mktemp -d makes them so).
as_player=()
nobody_root=$scratch
if [ "$(id -u)" = 0 ]; then
    nobody_root=$(mktemp -d /tmp/quarvix-launcher.XXXXXX)
    trap 'rm -rf "$nobody_root"' EXIT
    cp -a "$prefix" "$nobody_root/"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
ro_home="$nobody_root/read-only home"
mkdir -p "$ro_home/.local/share/quarvix"
chmod 555 "$ro_home/.local/share/quarvix"
# Started from a folder beside it, which that user may enter.
scratch_launch_setup "$nobody_root"
[ "$(id -u)" = 0 ] && chmod -R a+rX "$nobody_root"
launcher="$nobody_root/$(basename "$prefix")/bin/quarvix" \
    expect_refusal "unwritable data directory" \
    "*directory*read-only home/.local/share/quarvix is not writable" HOME="$ro_home" "${as_player[@]}"
launch_dir_untouched || fail "a launcher wrote into its working directory: $(ls -A "$LAUNCH_DIR")"
scratch_launch_setup "$scratch"

# Missing parts of the installation: a copy without its program, and without its
# pictures; the launcher names what is missing.
for part in libexec/quarvix/quarvix share/quarvix/images; do
    broken="$scratch/broken"
    rm -rf "$broken"
    cp -a "$prefix" "$broken"
    rm -rf "${broken:?}/$part"
    launcher=$broken/bin/quarvix
    expect_refusal "without $part" "*missing: $broken/bin/../$part" HOME="$home"
done

[ "$(cat "$data/screenshot.bmp")" = "an earlier screenshot" ] || fail "the player's screenshot changed"
[ ! -e "$home/.local/share/quarvix/images" ] || [ -L "$home/.local/share/quarvix/images" ] ||
    fail "images in the player's directory is not the launcher's link"
launch_dir_untouched || fail "a launcher wrote into its working directory: $(ls -A "$LAUNCH_DIR")"
echo "launcher test passed"
