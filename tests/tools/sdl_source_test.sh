#!/usr/bin/env bash
# tools/setup/sdl_source.sh fetches Debian's SDL source once and reuses it, against a
# stub apt-get that unpacks a made-up libsdl1.2 (stub_bin/): the first call runs
# apt-get and prints the unpacked folder; a second call runs it zero times and prints
# the same folder; with that folder gone, the next call fetches it again.
#   sdl_source_test.sh SRCDIR SCRATCH
set -euo pipefail
sdl_source="$1/tools/setup/sdl_source.sh" scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"
# The script makes its deb-src entries from the machine's own apt sources.
sources=0
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ ! -f "$f" ] || sources=1
done
if [ "$sources" -eq 0 ]; then
    echo "SKIP: no apt sources on this machine"
    exit 77
fi
export PATH="$(cd "$(dirname "$0")" && pwd)/stub_bin:$PATH"
export STUB_APT_LOG="$scratch/apt.log"
dir="$scratch/sdl-source"
unpacked="$dir/unpacked/libsdl1.2-1.2.15+dfsg2"  # where the stub's package unpacks
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# call N: runs the script and checks it printed the folder after N calls of apt-get.
call() {
    local want_calls=$1 printed calls
    : >"$STUB_APT_LOG"
    printed=$("$sdl_source" "$dir")
    calls=$(wc -l <"$STUB_APT_LOG")
    [ "$printed" = "$unpacked" ] || fail "$2: printed '$printed', not $unpacked"
    [ "$calls" -eq "$want_calls" ] ||
        fail "$2: apt-get ran $calls times, not $want_calls: $(tr '\n' ';' <"$STUB_APT_LOG")"
}

call 2 "the first call (update, source)"
[ "$(cat "$dir/version" 2>/dev/null)" = "libsdl1.2 1.2.15+dfsg2-8" ] ||
    fail "the version file holds '$(cat "$dir/version" 2>/dev/null)'"
call 0 "the second call"
rm -rf "$unpacked"
call 2 "a call after the unpacked folder was removed"

[ "$failures" -eq 0 ] || exit 1
echo "sdl_source.sh: fetched once, reused, fetched again when its folder was gone"
