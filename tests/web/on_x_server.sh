#!/usr/bin/env bash
# Runs a command on an X server of its own (tests/support/x_server.sh), for the page
# tests in WebKitGTK, whose MiniBrowser needs a display even when nobody looks:
#   on_x_server.sh LOG COMMAND...
# Exit status: the command's, or 1 when no X server could be started.
set -uo pipefail
source "$(dirname "$0")/../support/x_server.sh"
log=$1
shift
# In a fresh build tree this may be the first test to write under its scratch folder.
mkdir -p "$(dirname "$log")"
start_x_server 1024x768x24 "$log" || exit 1
"$@"
status=$?
stop_process "$XVFB_PID"
exit "$status"
