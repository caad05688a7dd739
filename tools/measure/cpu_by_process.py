# The sampler of cpu_by_process.sh: every 0.2 s, the CPU so far of each process in the
# cgroup CG, kept by process; at the end (when OUT.done appears), the sums by kind.
#   cpu_by_process.py CG OUT
import collections
import os
import sys
import time

TICKS = os.sysconf('SC_CLK_TCK')


def kind(args):
    """What a process is, from its command line (Chromium rewrites its own)."""
    line = ' '.join(args)
    exe = os.path.basename(args[0]) if args and args[0] else '?'
    if 'chrom' in exe or '--field-trial-handle' in line or '--ozone-platform' in line:
        if '--type=gpu-process' in line or '--gpu-preferences' in line:
            return 'chromium GPU process'
        if '--type=renderer' in line or '--renderer-client-id' in line:
            return 'chromium renderers'
        for t in ('utility', 'zygote'):
            if '--type=' + t in line:
                return 'chromium ' + t
        return 'chromium browser process'
    if 'firefox' in exe or exe.startswith('browser ') or '-contentproc' in line:
        return 'firefox ' + ('content and helpers' if '-contentproc' in line or exe.startswith('browser ') else 'main')
    if exe == 'node':
        script = next((os.path.basename(a) for a in args[1:] if a.endswith('.js')), '')
        return 'node ' + script
    return exe


def main():
    cg, out = sys.argv[1], sys.argv[2]
    seen = {}
    while not os.path.exists(out + '.done'):
        try:
            pids = open(cg + '/cgroup.procs').read().split()
        except OSError:
            break
        for pid in pids:
            try:
                stat = open('/proc/%s/stat' % pid).read()
                fields = stat[stat.rindex(')') + 2:].split()
                # Read again each time: a process may exec another (the chromium
                # script execs the browser).
                args = open('/proc/%s/cmdline' % pid, 'rb').read().decode(errors='replace').split('\0')
                seen[pid] = [kind(args), int(fields[11]) + int(fields[12])]
            except (OSError, ValueError):
                continue
        time.sleep(0.2)
    sums = collections.Counter()
    counts = collections.Counter()
    for k, ticks in seen.values():
        sums[k] += ticks / TICKS
        counts[k] += 1
    with open(out, 'w') as f:
        for k, seconds in sums.most_common():
            if seconds >= 0.05:
                f.write('%8.1f s  %s (%d processes)\n' % (seconds, k, counts[k]))
        f.write('%8.1f s  all sampled\n' % sum(sums.values()))


main()
