#!/usr/bin/env bash
# Runs a Windows console program under Wine with no X display, in a prefix made by
# make_prefixes.sh, with the tests' Wine settings (wine_env.sh); the replay twins'
# runner.
#   wine_console.sh PREFIX PROGRAM.exe ARGS...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
quarvix_wine_env "$1"
shift
unset DISPLAY
# The twins start one after another and side by side in one prefix: a session kept
# for 30 s after its last program spares each the start and end of Wine's server,
# and a program starting just as the server ends (once seen: status 1, nothing
# printed). With a server already running, this call just ends.
wineserver -p30 >/dev/null 2>&1 || true
exec wine "$@"
