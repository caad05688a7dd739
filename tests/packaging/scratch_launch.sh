# Where the packaging tests start a launcher: a working directory and XDG base
# directories of the test's scratch folder, so that a launcher that takes a relative
# path, or falls back to a default folder, writes nowhere but there. Source it, then:
#   scratch_launch_setup SCRATCH  makes SCRATCH/launch/ and sets LAUNCH_DIR (the
#                                 working directory to start launchers in) and
#                                 LAUNCH_ENV (assignments for env: the XDG base
#                                 directories but XDG_DATA_HOME, the launcher's own,
#                                 which each case sets or unsets)
#   launch_dir_untouched          true while LAUNCH_DIR is as empty as it was made:
#                                 the launcher starts the game in the player's
#                                 folder, never in the one it was started from
scratch_launch_setup() {
    local base="$1/launch"
    LAUNCH_DIR="$base/cwd"
    mkdir -p "$LAUNCH_DIR" "$base/config" "$base/cache" "$base/state" "$base/runtime"
    chmod 700 "$base/runtime"
    LAUNCH_ENV=(XDG_CONFIG_HOME="$base/config" XDG_CACHE_HOME="$base/cache"
        XDG_STATE_HOME="$base/state" XDG_RUNTIME_DIR="$base/runtime")
}

launch_dir_untouched() { [ -z "$(ls -A "$LAUNCH_DIR")" ]; }
