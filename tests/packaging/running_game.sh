# Looks at an installed game while it runs headless: which SDL 1.2 library it
# mapped and what it found in its environment. Source it, then:
#   start_game LOG LAUNCHER [NAME=VALUE ...]
#                          starts the launcher in the background with a clean SDL
#                          environment plus the assignments given (SDL's dummy
#                          driver, so the game sits on its title), in the scratch
#                          folder of scratch_launch_setup (scratch_launch.sh), which
#                          must have run; sets GAME_PID
#   wait_game_mapped PROGRAM  true once GAME_PID runs PROGRAM with an SDL 1.2 library
#                          mapped; false after 30 s or when the process has ended
#   sdl_library         prints "compat" when the library mapped lies in an
#                       sdl12-compat folder, else "classic"
#   game_env NAME       prints NAME's value in the game's environment, or "(unset)"
#   stop_game           ends the game: asked first, then forced, with a bound
# The launcher hands its process to the game (exec), so GAME_PID becomes the game's.

source "$(dirname "${BASH_SOURCE[0]}")/../support/x_server.sh" # stop_process
source "$(dirname "${BASH_SOURCE[0]}")/scratch_launch.sh"

start_game() {
    local log=$1 launcher=$2
    shift 2
    : "${LAUNCH_DIR:?start_game: scratch_launch_setup has not run}"
    # Preloading beside a sanitized program needs its link order check off.
    (cd "$LAUNCH_DIR" && exec env -u LD_LIBRARY_PATH -u LD_PRELOAD -u QUARVIX_SDL \
        -u QUARVIX_SDL_LIBDIR -u SDL12COMPAT_SCALE_METHOD -u XDG_DATA_HOME "${LAUNCH_ENV[@]}" \
        SDL_VIDEODRIVER=dummy ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
        "$@" "$launcher") >"$log" 2>&1 </dev/null &
    GAME_PID=$!
}

wait_game_mapped() {
    local program try
    program=$(readlink -f "$1")
    for try in $(seq 300); do
        kill -0 "$GAME_PID" 2>/dev/null || return 1
        if [ "$(readlink "/proc/$GAME_PID/exe" 2>/dev/null)" = "$program" ] &&
            grep -q '/libSDL-1\.2\.so' "/proc/$GAME_PID/maps" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

sdl_library() {
    local maps
    maps=$(grep '/libSDL-1\.2\.so' "/proc/$GAME_PID/maps")
    case $maps in
        */sdl12-compat/libSDL-1.2.so*) echo compat ;;
        *) echo classic ;;
    esac
}

game_env() {
    local line
    while IFS= read -r -d '' line; do
        if [ "${line%%=*}" = "$1" ]; then
            printf '%s\n' "${line#*=}"
            return
        fi
    done <"/proc/$GAME_PID/environ"
    echo "(unset)"
}

stop_game() { stop_process "$GAME_PID"; }
