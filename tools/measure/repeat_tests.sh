#!/usr/bin/env bash
# Hunts flaky tests: runs ./check, or the tests of one label in a build tree, N
# times, keeps each run's CTest logs, and then prints every test that failed in any
# run, how often, and each failure's message (the lines of its output that say what
# failed). Exits 1 when any test failed in any run.
#   tools/measure/repeat_tests.sh N OUT check              ./check from the project's root
#   tools/measure/repeat_tests.sh N OUT LABEL [BUILD [JOBS]]   ctest -L LABEL -j JOBS in BUILD
# OUT gets run-K/ for each run (its output and the logs CTest left); BUILD is build/
# by default, JOBS 6.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -lt 3 ]; then
    echo "usage: $0 N OUT check | $0 N OUT LABEL [BUILD [JOBS]]" >&2
    exit 2
fi
runs="$1"
out="$2"
what="$3"
build="$(cd "${4:-$root/build}" && pwd)" || exit 2
jobs="${5:-6}"
if [ "$what" = check ]; then
    trees=("$root/build" "$root/build-sanitize")
else
    trees=("$build")
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The output CTest kept of one test in LastTest.log: the lines between its
# "Output:" rule and "<end of output>".
test_output() {
    awk -v name="$2" '
        $0 ~ "^\"" name "\" start time:" { on = 1; next }
        on && /^<end of output>/ { exit }
        on && !/^Output:$/ && !/^-+$/ { print }' "$1"
}

# What a failure says: its lines that name a failure, else its last lines.
failure_message() {
    local said
    said="$(grep -E -m 4 'Error|error:|FAIL|[Ff]ailed|timed out|Timeout|Assertion' <<<"$1")"
    [ -n "$said" ] || said="$(tail -n 3 <<<"$1")"
    sed 's/^/      /' <<<"$said"
}

for k in $(seq "$runs"); do
    run="$out/run-$k"
    mkdir -p "$run"
    for tree in "${trees[@]}"; do
        rm -f "$tree"/Testing/Temporary/LastTest*.log
    done
    echo "run $k of $runs: $what ($(date -u +%H:%M:%S) UTC)"
    if [ "$what" = check ]; then
        (cd "$root" && ./check) >"$run/output.log" 2>&1
    else
        (cd "$build" && ctest -L "$what" -j "$jobs" --output-on-failure) >"$run/output.log" 2>&1
    fi
    echo "  status $?; $(grep -E '^[0-9]+% tests passed' "$run/output.log" | tr '\n' ' ')"
    for tree in "${trees[@]}"; do
        tag="$(basename "$tree")"
        for log in "$tree"/Testing/Temporary/LastTest*.log; do
            [ -f "$log" ] && cp "$log" "$run/$tag-$(basename "$log")"
        done
    done
done

status=0
echo
echo "tests that failed in any of $runs runs:"
declare -A times=()
for k in $(seq "$runs"); do
    for failed in "$out/run-$k"/*-LastTestsFailed*.log; do
        [ -f "$failed" ] || continue
        while IFS=: read -r _ name; do
            times["$name"]=$(( ${times["$name"]:-0} + 1 ))
        done <"$failed"
    done
done
for name in $(printf '%s\n' "${!times[@]}" | sort); do
    status=1
    echo "  $name: failed in ${times[$name]} of $runs runs"
    for k in $(seq "$runs"); do
        for failed in "$out/run-$k"/*-LastTestsFailed*.log; do
            [ -f "$failed" ] && grep -q ":$name\$" "$failed" || continue
            log="${failed/LastTestsFailed/LastTest}"
            echo "    run $k ($(basename "$log")):"
            failure_message "$(test_output "$log" "$name")"
        done
    done
done
[ "$status" -eq 0 ] && echo "  none"
exit "$status"
