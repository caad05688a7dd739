#!/usr/bin/env bash
# What one ./check costs: a fresh clone of COMMIT, ./check run there pinned to CORES,
# and the wall time and the user and system CPU of every process it starts, Xvfb,
# Wine's server and the browsers' helpers included (a process can leave its parent,
# not its cgroup). Needs root for the cgroup (v2, or v1's cpuacct).
#   tools/measure/check_cpu.sh COMMIT OUT [CORES]      (CORES default 0,1)
# OUT gets the clone (OUT/clone), the check's log, cpu.txt with the figures, each
# tree's LastTest.log, and labels.txt: each ctest label's sec*proc (each test's time
# times the cores it takes), a fair share of the CPU where a test's own CPU is not
# counted apart. Keep the cores free of other work while it runs.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 COMMIT OUT [CORES]" >&2; exit 2; }
commit=$1 out=$2 cores=${3:-0,1}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/clone"
git clone -q "$root" "$out/clone"
git -C "$out/clone" checkout -q "$commit"

if [ -d /sys/fs/cgroup/unified ]; then
    cg=/sys/fs/cgroup/unified/quarvix_check_$$
elif [ -f /sys/fs/cgroup/cgroup.controllers ]; then
    cg=/sys/fs/cgroup/quarvix_check_$$
else
    cg=/sys/fs/cgroup/cpuacct/quarvix_check_$$
fi
mkdir "$cg"
# user and system CPU in seconds, from v2's cpu.stat or v1's cpuacct
cpu_of() {
    if [ -f "$cg/cpu.stat" ]; then
        awk -v k="$1_usec" '$1 == k { printf "%.1f", $2 / 1e6 }' "$cg/cpu.stat"
    else
        local file=$cg/cpuacct.usage_user
        [ "$1" = user ] || file=$cg/cpuacct.usage_sys
        awk '{ printf "%.1f", $1 / 1e9 }' "$file"
    fi
}
procs=$cg/cgroup.procs
[ -f "$procs" ] || procs=$cg/tasks

start=$(date +%s.%N)
status=0
(
    echo "$BASHPID" >"$procs"
    cd "$out/clone" && exec taskset -c "$cores" ./check
) >"$out/check.log" 2>&1 || status=$?
end=$(date +%s.%N)
# The daemons a test started may outlive it for a while (Wine's server keeps its
# session 30 s): their CPU counts too.
for _ in $(seq 90); do
    [ -z "$(cat "$procs")" ] && break
    sleep 1
done
{
    echo "commit $(git -C "$out/clone" rev-parse --short HEAD), ./check on cores $cores, exit status $status"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "wall %.1f s\n", e - s }'
    echo "user $(cpu_of user) s"
    echo "system $(cpu_of system) s"
    [ -z "$(cat "$procs")" ] || echo "still running after 90 s: $(tr '\n' ' ' <"$procs")"
} | tee "$out/cpu.txt"
[ -n "$(cat "$procs")" ] || rmdir "$cg"

for tree in build build-sanitize; do
    cp "$out/clone/$tree/Testing/Temporary/LastTest.log" "$out/$tree.LastTest.log" 2>/dev/null || true
done
# The two ctest runs' label summaries, in the order ./check runs them.
awk '/^Label Time Summary:/ { n++; print "-- ctest run " n " (" (n == 1 ? "build/" : "build-sanitize/") ")"; on = 1; next }
     on && /^$/ { on = 0 } on { print }' "$out/check.log" >"$out/labels.txt"
exit "$status"
