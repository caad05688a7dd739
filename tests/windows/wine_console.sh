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
exec wine "$@"
