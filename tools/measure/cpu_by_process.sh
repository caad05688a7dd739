#!/usr/bin/env bash
# Where a command's CPU goes, by kind of process: the command runs in a cgroup of its
# own (so that the browsers' renderers and GPU processes, which leave their parents,
# still count), and every process in it is sampled five times a second. Prints the
# cgroup's user and system CPU and each kind's share (Chromium's GPU process,
# renderers and browser process, Firefox's, WebKit's, node by script, ...). Processes
# shorter than a sample are missed, so the kinds add up to a little less. Needs root.
#   tools/measure/cpu_by_process.sh OUT COMMAND...     (OUT: the table of kinds)
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OUT COMMAND..." >&2; exit 2; }
out=$1
shift
base=/sys/fs/cgroup/unified
[ -d "$base" ] || base=/sys/fs/cgroup
cg=$base/cpu_by_process_$$_$RANDOM
mkdir "$cg"
/usr/bin/python3 "$(dirname "$0")/cpu_by_process.py" "$cg" "$out" &
sampler=$!
start=$(date +%s.%N)
( echo "$BASHPID" >"$cg/cgroup.procs"; exec "$@" )
status=$?
end=$(date +%s.%N)
# The shared browsers end a little after their stop fixture.
for _ in $(seq 30); do [ -z "$(cat "$cg/cgroup.procs")" ] && break; sleep 0.5; done
touch "$out.done"
wait "$sampler"
rm -f "$out.done"
awk -v s="$start" -v e="$end" '$1=="user_usec"{u=$2} $1=="system_usec"{y=$2}
  END {printf "wall %.1f s, user %.1f s, system %.1f s, cpu %.1f s\n", e-s, u/1e6, y/1e6, (u+y)/1e6}' \
  "$cg/cpu.stat" | tee -a "$out"
rmdir "$cg" 2>/dev/null
exit $status
