#!/usr/bin/env bash
# Unpacks Debian's source package of classic SDL 1.2 (libsdl1.2, with Debian's
# patches applied) into DIR, for the builds that need SDL compiled for another
# platform (the browser, Windows). apt fetches and checks it as usual, but from a
# private state under DIR, with deb-src entries made from this machine's own apt
# sources: the system's apt set-up is not touched and no root is needed.
#   tools/setup/sdl_source.sh DIR
# Prints the unpacked source directory. DIR/version holds the package's name and
# version ("libsdl1.2 1.2.15+dfsg2-8"). A second call reuses what the first left;
# calls at the same time wait for one another.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: tools/setup/sdl_source.sh DIR" >&2
    exit 2
fi
dir="$1"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
exec 8>"$dir/.lock"
flock 8

if [ -f "$dir/source-dir" ] && [ -d "$(cat "$dir/source-dir")" ]; then
    cat "$dir/source-dir"
    exit 0
fi

for tool in apt-get dpkg-source; do
    if ! command -v "$tool" >/dev/null; then
        echo "tools/setup/sdl_source.sh: $tool is missing (package dpkg-dev)" >&2
        exit 1
    fi
done

apt="$dir/apt"
rm -rf "$apt"
mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
: >"$apt/sources.list"

# The machine's own entries, each "deb" turned into "deb-src": one-line lists and
# deb822 .sources files alike; disabled and commented entries stay as they were.
own_lists=()
[ -f /etc/apt/sources.list ] && own_lists+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && own_lists+=("$f")
done
if [ ${#own_lists[@]} -eq 0 ]; then
    echo "tools/setup/sdl_source.sh: this machine has no apt sources to take deb-src entries from" >&2
    exit 1
fi
for f in "${own_lists[@]}"; do
    out="$apt/sources.list.d/$(basename "$f")"
    case "$f" in
        *.sources) sed -E 's/^(Types:.*[[:space:]])deb([[:space:]]|$)/\1deb-src\2/; s/^Types:[[:space:]]*deb([[:space:]]|$)/Types: deb-src\1/' \
            "$f" >"$out" ;;
        *) sed -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/' "$f" >"$out" ;;
    esac
done

# Only the source indexes: the private state needs no package lists, and this keeps
# apt from reading the system's dpkg state for anything but its own checks.
opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State=$apt/state" -o "Dir::State::Lists=$apt/state/lists"
    -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1"
    -o "Acquire::IndexTargets::deb::Packages::DefaultEnabled=false"
    -o "Acquire::IndexTargets::deb::Translations::DefaultEnabled=false"
    -o "APT::Sandbox::User=$(id -un)" -q)
apt-get "${opts[@]}" update >"$dir/apt-update.log" 2>&1 || {
    cat "$dir/apt-update.log" >&2
    echo "tools/setup/sdl_source.sh: apt-get update of the deb-src entries failed" >&2
    exit 1
}

unpack="$dir/unpacked"
rm -rf "$unpack"
mkdir -p "$unpack"
(cd "$unpack" && apt-get "${opts[@]}" source libsdl1.2) >"$dir/apt-source.log" 2>&1 || {
    cat "$dir/apt-source.log" >&2
    echo "tools/setup/sdl_source.sh: apt-get source libsdl1.2 failed" >&2
    exit 1
}

dsc=$(ls "$unpack"/libsdl1.2_*.dsc)
version=$(sed -n 's/^Version: //p' "$dsc")
src=$(find "$unpack" -mindepth 1 -maxdepth 1 -type d -name 'libsdl1.2-*' | head -n 1)
if [ -z "$src" ] || [ ! -f "$src/configure" ]; then
    echo "tools/setup/sdl_source.sh: no unpacked source tree in $unpack" >&2
    exit 1
fi
echo "libsdl1.2 $version" >"$dir/version"
echo "$src" >"$dir/source-dir"
echo "$src"
