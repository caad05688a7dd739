#!/usr/bin/env bash
# The CPU one command costs, whatever it starts: runs COMMAND in a cgroup of its own
# and prints its wall time and the user and system CPU of every process in it on
# standard error (a process can leave its parent, not its cgroup: the browsers'
# renderers and Wine's server count too). Needs root for the cgroup (v2, or v1's
# cpuacct). Exits with COMMAND's status.
#   tools/measure/cgtime.sh COMMAND [ARGUMENT...]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
name=quarvix_cgtime_$$_$RANDOM
if [ -d /sys/fs/cgroup/unified ]; then
    cg=/sys/fs/cgroup/unified/$name
elif [ -f /sys/fs/cgroup/cgroup.controllers ]; then
    cg=/sys/fs/cgroup/$name
else
    cg=/sys/fs/cgroup/cpuacct/$name
fi
mkdir "$cg" || exit 2
procs=$cg/cgroup.procs
[ -f "$procs" ] || procs=$cg/tasks
start=$(date +%s.%N)
(
    echo "$BASHPID" >"$procs"
    exec "$@"
)
status=$?
end=$(date +%s.%N)
# What the command started may outlive it for a while: its CPU counts too.
for _ in $(seq 30); do
    [ -z "$(cat "$procs")" ] && break
    sleep 0.5
done
if [ -f "$cg/cpu.stat" ]; then
    user=$(awk '$1 == "user_usec" { printf "%.2f", $2 / 1e6 }' "$cg/cpu.stat")
    system=$(awk '$1 == "system_usec" { printf "%.2f", $2 / 1e6 }' "$cg/cpu.stat")
else
    user=$(awk '{ printf "%.2f", $1 / 1e9 }' "$cg/cpuacct.usage_user")
    system=$(awk '{ printf "%.2f", $1 / 1e9 }' "$cg/cpuacct.usage_sys")
fi
awk -v s="$start" -v e="$end" -v u="$user" -v y="$system" -v rc="$status" \
    'BEGIN { printf "cgtime: rc %d wall %.2f user %.2f sys %.2f cpu %.2f\n", rc, e - s, u, y, u + y }' >&2
rmdir "$cg" 2>/dev/null
exit "$status"
