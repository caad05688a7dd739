#!/usr/bin/env bash
# The hostile sets and fatal paths under memcheck, run one after another from their
# CTest commands, with each shell's runs served by one start of memcheck ("served",
# as CTest runs them) or each run a fresh start of memcheck ("fresh", FORK_SERVER_LIB
# emptied), so that the two can be timed against each other in one session:
#   tools/measure/cgtime.sh tools/measure/memcheck_sets.sh BUILD fresh|served
# Exits non-zero if a set fails.
set -uo pipefail
[ $# -eq 2 ] && { [ "$2" = fresh ] || [ "$2" = served ]; } ||
    { echo "usage: $0 BUILD fresh|served" >&2; exit 2; }
build=$(cd "$1" && pwd) how=$2
cd "$build" || exit 2
tests=$(ctest -R 'hostile\.(pictures|failures)_valgrind' --show-only=json-v1) || exit 2
# One line a test: its working directory, then its environment and command as
# NUL-separated words (Debian's python: its json module).
mapfile -t lines < <(/usr/bin/python3 -c '
import json, sys
for test in json.loads(sys.stdin.read())["tests"]:
    if not test["name"].startswith("hostile."):
        continue
    props = {p["name"]: p["value"] for p in test.get("properties", [])}
    words = [props.get("WORKING_DIRECTORY", ".")] + props.get("ENVIRONMENT", []) + ["--"] + test["command"]
    print("\x1f".join(words))
' <<<"$tests")
[ ${#lines[@]} -eq 6 ] || { echo "expected 6 tests, found ${#lines[@]}" >&2; exit 2; }
failed=0
for line in "${lines[@]}"; do
    IFS=$'\x1f' read -r -a words <<<"$line"
    dir=${words[0]} environment=() i=1
    while [ "${words[$i]}" != -- ]; do environment+=("${words[$i]}"); i=$((i + 1)); done
    [ "$how" = served ] || environment+=(FORK_SERVER_LIB=)
    (cd "$dir" && exec env "${environment[@]}" "${words[@]:$((i + 1))}" >/dev/null) ||
        { echo "FAIL: ${words[*]:$((i + 1))}"; failed=1; }
done
exit $failed
