#!/usr/bin/env bash
# tools/setup/setup.sh as ./start, ./check and the fuzz scripts use it, against stubs
# of apt-get and dpkg-query (stub_bin/): sourcing it leaves the caller's shell options
# as they were; it installs only what is missing, and hands a failed apt-get back to
# its caller; --list tells each purpose's packages and runs no apt-get.
#   setup_test.sh SRCDIR SCRATCH
set -euo pipefail
setup="$1/tools/setup/setup.sh" scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch"
export PATH="$(cd "$(dirname "$0")" && pwd)/stub_bin:$PATH"
export STUB_APT_LOG="$scratch/apt.log" STUB_INSTALLED="" STUB_APT_FAIL=""
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
apt_calls() { [ -f "$STUB_APT_LOG" ] && cat "$STUB_APT_LOG"; }

# The options a caller may have: none, some of those the scripts set, all of them,
# and others.
for options in "" "-e" "-u -o pipefail" "-euo pipefail" "-x -o noclobber -o posix"; do
    shown="set -o; shopt"
    before=$(bash -c "${options:+set $options;} $shown" 2>/dev/null)
    after=$(bash -c "${options:+set $options;} source '$setup'; $shown" 2>/dev/null)
    if [ "$before" != "$after" ]; then
        fail "sourcing with options '$options' changed them:" \
            "$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | tr -s ' \n' ' ')"
    fi
done

# Only the missing packages are installed, after an update; none missing, no apt-get.
rm -f "$STUB_APT_LOG"
STUB_INSTALLED="g++ make" bash -c "source '$setup'; quarvix_install_packages g++ cmake make" \
    >/dev/null
expected=$'update -q\ninstall -y -q --no-install-recommends cmake'
[ "$(apt_calls)" = "$expected" ] || fail "installing g++ cmake make with cmake missing ran:" \
    "$(apt_calls)"
rm -f "$STUB_APT_LOG"
STUB_INSTALLED="g++ make" bash -c "source '$setup'; quarvix_install_packages g++ make"
[ -z "$(apt_calls)" ] || fail "with nothing missing, apt-get ran: $(apt_calls)"

# A failed update is the function's failure: a caller without -e goes on and sees it,
# one with -e (as ./check) stops; neither installs.
rm -f "$STUB_APT_LOG"
out=$(STUB_APT_FAIL=update bash -c \
    "source '$setup'; quarvix_install_packages cmake; echo \"went on: \$?\"" 2>&1) || true
[[ $out == *"went on: 100"* ]] || fail "without -e, a failed update gave: $out"
out=$(STUB_APT_FAIL=update bash -c \
    "set -e; source '$setup'; quarvix_install_packages cmake; echo went on" 2>&1) &&
    fail "with -e, a failed update did not fail the caller: $out"
[[ $out != *"went on"* ]] || fail "with -e, the caller went on after a failed update"
[[ $(apt_calls) != *install* ]] || fail "apt-get install ran after a failed update"

# --list: every purpose, by name, with one package it must hold; nothing installed,
# so all of it missing; and apt-get never runs. Then with all of it installed.
rm -f "$STUB_APT_LOG"
list=$("$setup" --list) || fail "--list failed"
for purpose in "game:libsdl1.2-dev" "tests:libgtest-dev" "browser:emscripten" \
    "browser tests:chromium" "Windows:wine" "fuzzing:clang"; do
    name=${purpose%%:*} pkg=${purpose#*:}
    line=$(grep -A1 "^$name: " <<<"$list") || {
        fail "--list names no $name list: $list"
        continue
    }
    [[ $line == *" $pkg"* ]] || fail "--list's $name list lacks $pkg: $line"
    [[ $line == *"missing:"*" $pkg"* ]] || fail "--list doesn't tell $pkg missing: $line"
done
[ -z "$(apt_calls)" ] || fail "--list ran apt-get: $(apt_calls)"
everything=$(grep -v '^    missing:' <<<"$list" | sed 's/^[^:]*: //' | tr '\n' ' ')
list=$(STUB_INSTALLED="$everything" "$setup" --list)
[ "$(grep -c '^    missing: none$' <<<"$list")" = 6 ] ||
    fail "with everything installed, --list still tells some missing: $list"
[ -z "$(apt_calls)" ] || fail "--list ran apt-get: $(apt_calls)"

[ "$failures" -eq 0 ] || exit 1
echo "setup.sh: options kept, only what is missing installed, failures handed back, lists told"
