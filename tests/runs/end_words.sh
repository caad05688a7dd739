# The words every reader of runs tells a run's end in (runs/run_messages.cpp, pinned
# by runs.RunMessages.*), for the scripts that look for an end in a reader's output.
# Source it, then:
#   run_end_pattern HOW [PASSES [SCORE [LIVES]]]   a grep -E pattern for an end told
#       after "the run" or "it": HOW is game-over, by-player or any; the numbers are
#       any unless given (a group of the caller's own, e.g. '([0-9]+)', works too)
run_end_pattern() {
    local how=$1 passes=${2:-[0-9]+} score=${3:--?[0-9]+} lives=${4:-[0-9]+} words
    case $how in
        game-over) words='ended in game over' ;;
        by-player) words='was ended by the player' ;;
        any) words='(ended in game over|was ended by the player)' ;;
        *) echo "run_end_pattern: no end '$how'" >&2; return 2 ;;
    esac
    echo "$words after $passes passes \([0-9]+:[0-9]{2}\), with score $score and $lives lives"
}
