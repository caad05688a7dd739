# An X server of a test's own, for the tests that need a real window. Source it, then:
#   start_x_server SCREEN LOG   starts Xvfb with screen SCREEN (e.g. 640x480x24), its
#                               output appended to LOG; exports DISPLAY and sets
#                               XVFB_PID; returns 1 with a reason on stderr on failure
#   stop_process PID            ends a process we started: asked first, then forced,
#                               never waited on without a bound
#
# X servers beside one another trip each other up: two started at the same moment can
# pick the same display number, and one ending can take the display from under a new
# one. So a test holds a lock from its server's start until the test itself ends (the
# tests also share a CTest resource lock, so CTest doesn't make them wait here), and a
# server counts as ours only once it is still running and answering. The lock's wait
# is QUARVIX_X_LOCK_WAIT seconds (240 unless CTest hands over its figure).

stop_process() {
    local pid=$1 try
    kill "$pid" 2>/dev/null || return 0
    for try in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

start_x_server() {
    local screen=$1 log=$2 numberFile attempt try display
    numberFile=$(mktemp)
    exec 9>"${TMPDIR:-/tmp}/quarvix-xvfb-start.lock"
    if ! flock -w "${QUARVIX_X_LOCK_WAIT:-240}" 9; then
        exec 9>&-
        rm -f "$numberFile"
        echo "waited ${QUARVIX_X_LOCK_WAIT:-240} s for the other real-window tests" >&2
        return 1
    fi
    for attempt in 1 2 3; do
        : >"$numberFile"
        # -noreset: a server resets when its last client leaves, and a game connecting
        # during that reset (right after the check below) finds no display.
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numberFile" 9>&- \
            >>"$log" 2>&1 &
        XVFB_PID=$!
        for try in $(seq 100); do
            grep -q '^[0-9]' "$numberFile" && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        display=:$(head -n 1 "$numberFile")
        for try in $(seq 20); do
            if kill -0 "$XVFB_PID" 2>/dev/null &&
                timeout 5 xdpyinfo -display "$display" >/dev/null 2>&1; then
                rm -f "$numberFile"
                export DISPLAY=$display
                return 0
            fi
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        stop_process "$XVFB_PID"
        XVFB_PID=
    done
    flock -u 9
    exec 9>&-
    rm -f "$numberFile"
    echo "no X server of our own after 3 tries" >&2
    return 1
}
