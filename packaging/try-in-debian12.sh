#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# By hand, not part of ./check: installs the package into a clean Debian 12 root the
# way a player does, with apt-get install ./quarvix_*.deb, and starts the game there
# headless as a player would start it: without sdl12-compat, then with it, on the
# library the launcher picks and on the classic one, then with sdl12-compat's shim
# in the classic library's place. Then removes the package and shows that the player's directory and
# screenshot are still there. The root is made with mmdebstrap from a Debian 12
# mirror and thrown away at the end; this machine gets nothing installed. The mirror
# is the one this machine's apt takes bookworm from (its sources.list and
# sources.list.d, one-line or deb822 entries) unless it is given.
#   packaging/try-in-debian12.sh DEB [MIRROR]     (as root; a few minutes)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 DEB [MIRROR]" >&2; exit 2; }
deb=$(readlink -f "$1")
[ -f "$deb" ] || { echo "no such package: $1" >&2; exit 2; }

# The URI of the first enabled "deb" entry of this machine for the suite bookworm.
own_mirror() {
    local lists=() f
    [ -f /etc/apt/sources.list ] && lists+=(/etc/apt/sources.list)
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && lists+=("$f")
    done
    [ ${#lists[@]} -gt 0 ] || return 1
    awk '
        FNR == 1 { stanza_end() }
        # One-line entries: deb [options] URI SUITE COMPONENTS...
        FILENAME !~ /[.]sources$/ {
            sub(/#.*/, "")
            if ($1 != "deb") next
            i = 2
            if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
            if ($(i + 1) == "bookworm") { print $i; exit }
            next
        }
        # deb822 stanzas, separated by blank lines; a file'"'"'s end ends one too.
        function stanza_end() {
            if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && enabled !~ /^no$/ && uri != "") {
                print uri; exit
            }
            types = suites = uri = enabled = ""
        }
        /^[[:space:]]*$/ { stanza_end(); next }
        /^#/ { next }
        { key = tolower($1); $1 = ""; sub(/^ +/, ""); value = $0 }
        key == "types:" { types = value }
        key == "suites:" { suites = value }
        key == "uris:" { split(value, u, " "); uri = u[1] }
        key == "enabled:" { enabled = tolower(value) }
        END { stanza_end() }
    ' "${lists[@]}"
}
mirror=${2:-$(own_mirror || true)}
if [ -z "$mirror" ]; then
    echo "$0: this machine's apt has no bookworm entry; give the mirror as the second argument" >&2
    exit 2
fi
echo "== mirror: $mirror"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$deb" "$stage/"

# Runs as the player inside the root, in a login shell so that PATH is Debian's own
# (which has /usr/games). Starts quarvix headless and says which SDL 1.2 library the
# running game mapped and how it was told to scale, then ends it.
cat >"$stage/play.sh" <<'PLAY'
SDL_VIDEODRIVER=dummy quarvix &
pid=$!
for i in $(seq 100); do
    grep -q libSDL-1.2 /proc/$pid/maps 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
echo "command: $(command -v quarvix), QUARVIX_SDL=${QUARVIX_SDL-(unset)}"
echo "program: $(readlink /proc/$pid/exe), working directory $(readlink /proc/$pid/cwd)"
echo "library: $(grep -o '/[^ ]*libSDL-1.2[^ ]*' /proc/$pid/maps | sort -u)"
tr '\0' '\n' </proc/$pid/environ | grep -E '^(LD_LIBRARY_PATH|SDL12COMPAT_SCALE_METHOD)=' || true
kill $pid
wait $pid
echo "ended with status $?"
PLAY

# As root inside the root: install, play twice, remove.
cat >"$stage/steps.sh" <<'STEPS'
set -e
cd /tmp/quarvix
# mmdebstrap's root installs no recommended packages: first the game alone, on the
# classic library it depends on, then with the sdl12-compat it recommends, as a
# player's apt (which installs recommends) gives it.
echo "== apt-get install ./$(ls quarvix_*.deb)"
apt-get install -y ./quarvix_*.deb
echo "== dpkg -s quarvix"
dpkg -s quarvix | grep -E '^(Status|Depends|Recommends|Section|Maintainer):'
useradd --create-home player
echo "== quarvix, without sdl12-compat"
runuser -l player -c 'sh /tmp/quarvix/play.sh'
echo "== apt-get install libsdl1.2-compat"
apt-get install -y libsdl1.2-compat
echo "== quarvix, nothing set"
runuser -l player -c 'sh /tmp/quarvix/play.sh'
echo "== QUARVIX_SDL=classic quarvix"
runuser -l player -c 'QUARVIX_SDL=classic sh /tmp/quarvix/play.sh'
echo "== QUARVIX_SDL=bogus quarvix"
runuser -l player -c 'QUARVIX_SDL=bogus quarvix' || echo "status $?"
echo "== apt-get install libsdl1.2-compat-shim, which takes the classic library's place"
apt-get install -y libsdl1.2-compat-shim
dpkg -s quarvix | grep '^Status:'
runuser -l player -c 'sh /tmp/quarvix/play.sh'
echo "== a screenshot of the player's own, then apt-get purge quarvix"
runuser -l player -c 'echo mine >.local/share/quarvix/screenshot.bmp'
apt-get purge -y quarvix
ls -la /home/player/.local/share/quarvix
[ "$(cat /home/player/.local/share/quarvix/screenshot.bmp)" = mine ] && echo "the screenshot is still there"
STEPS

mmdebstrap --variant=apt --format=null \
    --customize-hook='mkdir -p "$1/tmp/quarvix"' \
    --customize-hook="copy-in $(printf '%q ' "$stage"/*) /tmp/quarvix" \
    --customize-hook='chroot "$1" sh /tmp/quarvix/steps.sh' \
    bookworm /dev/null "$mirror"
