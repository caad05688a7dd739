# Waiting on a game that a real-window test started. Source it after defining
#   fail MESSAGE      says why the test failed and exits
# and set gamePid once the game runs. Then:
#   waitFor WHAT COMMAND...   runs COMMAND every $waitStep seconds (default 0.1) until
#                             it succeeds, for at most $waitSeconds (default 10); gives
#                             up at once when the game has ended, unless that is what
#                             is awaited (COMMAND gameEnded)
#   gameEnded                 succeeds once the game's process is gone

gameEnded() { ! kill -0 "$gamePid" 2>/dev/null; }

waitFor() {
    local what=$1 seconds=${waitSeconds:-10} step=${waitStep:-0.1} tries try
    shift
    tries=$(awk -v s="$seconds" -v t="$step" 'BEGIN { print int(s / t + 0.5) }')
    for try in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        if [ -n "${gamePid:-}" ] && [ "$1" != gameEnded ] && ! kill -0 "$gamePid" 2>/dev/null; then
            fail "the game ended while waiting for $what"
        fi
        sleep "$step"
    done
    fail "waited $seconds s for $what"
}
