# The two SDL 1.2 libraries a test of the real binary runs on; sourced. The build
# finds the sdl12-compat folder once and hands it over as QUARVIX_SDL12_COMPAT_DIR.
#
#   quarvix_compat_dir       prints the folder, or says why there is none and fails
#   quarvix_library_path LIB prints the LD_LIBRARY_PATH that chooses LIB (classic or
#                            compat): empty for classic SDL, the default

quarvix_compat_dir() {
    local dir=${QUARVIX_SDL12_COMPAT_DIR:-}
    if [ -z "$dir" ]; then
        echo "FAIL: sdl12-compat was not found when the build was configured: install" \
            "libsdl1.2-compat (./check does) and configure again" >&2
        return 1
    fi
    if [ ! -e "$dir/libSDL-1.2.so.0" ]; then
        echo "FAIL: sdl12-compat is no longer in $dir: install libsdl1.2-compat" >&2
        return 1
    fi
    echo "$dir"
}

quarvix_library_path() {
    case $1 in
        classic) echo "" ;;
        compat) quarvix_compat_dir ;;
        *) echo "FAIL: unknown SDL library '$1'" >&2; return 1 ;;
    esac
}
