# Waiting with a bound, for scripts that start a program and poll for what it does.
# Source it, then:
#   wait_for SECONDS COMMAND...   runs COMMAND every 0.05 s until it succeeds; false
#                                 after about SECONDS
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 20; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
