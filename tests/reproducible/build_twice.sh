#!/usr/bin/env bash
# Builds one package twice from the same sources, as a stranger checking our claim
# would, and compares the bytes: the two builds run in two clones at paths of
# different lengths, and differ in everything a build must not depend on:
#                       first           second
#   folder              SCRATCH/a/...   SCRATCH/second-build/.../...
#   sources' mtimes     checkout time   2004-02-29
#   clock               the real one    397 days ahead (faketime)
#   time zone           UTC             Asia/Tokyo
#   umask               022             002
#   locale              C               de_DE.UTF-8, made here (else C.UTF-8)
# The sources are the commit checked out in SOURCE_DIR with its uncommitted changes
# and new files, so the test sees what the working copy holds. Nothing is shared
# between the builds but the installed tools: each clone fetches and builds SDL
# itself. Where the packages differ, diffoscope shows how.
#   build_twice.sh PACKAGE SOURCE_DIR SCRATCH     PACKAGE: deb, windows or site
# $QUARVIX_JOBS: the compilers each build runs at once.
set -euo pipefail
package=$1 src=$(cd "$2" && pwd) scratch=$3
jobs=${QUARVIX_JOBS:-2}
fail() { echo "FAIL ($package): $*"; exit 1; }
skip() { echo "SKIP ($package): $*"; exit 77; }
command -v git >/dev/null || skip "git is not installed"
command -v faketime >/dev/null || skip "faketime is not installed"

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
a=$scratch/a/quarvix
b=$scratch/second-build/a-longer-folder/quarvix-again

# --- the two clones --------------------------------------------------------------

commit=$(git -C "$src" rev-parse HEAD)
git -C "$src" diff --binary HEAD >"$scratch/uncommitted.patch"
git -C "$src" ls-files -z --others --exclude-standard >"$scratch/new-files"
for clone in "$a" "$b"; do
    git clone -q --shared --no-checkout "$src" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    if [ -s "$scratch/uncommitted.patch" ]; then
        git -C "$clone" apply --binary "$scratch/uncommitted.patch"
    fi
    if [ -s "$scratch/new-files" ]; then
        tar -C "$src" --null -T "$scratch/new-files" -cf - | tar -C "$clone" -xf -
    fi
done
find "$b" -path "$b/.git" -prune -o -exec touch -h -d '2004-02-29 12:00:00 UTC' {} +
changed=$(git -C "$src" diff --name-only HEAD | wc -l)
added=$(tr -cd '\0' <"$scratch/new-files" | wc -c)
changes="$changed changed and $added new files not committed"

# A locale that sorts otherwise than C does, made into the scratch folder from the
# installed locale sources, so the machine's own set-up is not touched.
locpath=
locale=C.UTF-8
mkdir "$scratch/locale"
if localedef -i de_DE -f UTF-8 "$scratch/locale/de_DE.UTF-8" >"$scratch/locale.log" 2>&1; then
    locpath=$scratch/locale
    locale=de_DE.UTF-8
fi

# --- the builds ------------------------------------------------------------------

# SDL's source package, fetched and unpacked into CLONE for the builds that need it.
# Not under faketime: dpkg-source's utime(NULL) fails there ("Invalid argument", a
# fault of Debian 12's libfaketime). The unpacking dates the source's files by the
# real clock, as any unpacking does; the builds must not care.
fetch() {
    case $package in
        windows | site) "$1/tools/setup/sdl_source.sh" "$1/build/sdl-source" ;;
    esac
}

# Builds the package in CLONE, leaving it (a file, or the site's folder) as
# CLONE/out/PACKAGE. The package scripts print the made file's path last.
build() {
    local clone=$1 made
    export QUARVIX_SDL_SOURCE=$clone/build/sdl-source
    case $package in
        deb) made=$(DEB_BUILD_OPTIONS=parallel=$jobs "$clone/packaging/deb" "$clone/build/deb") ;;
        windows) made=$(QUARVIX_WINDOWS_JOBS=$jobs "$clone/packaging/windows" "$clone/build/zip") ;;
        site) QUARVIX_WEB_JOBS=$jobs "$clone/web/build" "$clone/out/site"; return ;;
        *) fail "unknown package" ;;
    esac
    echo "$made"
    cp "$(tail -n 1 <<<"$made")" "$clone/out/$package"
}

# Runs the steps named (fetch, build) in CLONE, in a shell of their own that any
# error stops.
steps() { bash -c 'set -euo pipefail; for step in "${@:2}"; do "$step" "$1"; done' steps "$@"; }
export -f fetch build steps fail
export package jobs
first() (
    umask 022
    export TZ=UTC LC_ALL=C
    steps "$a" fetch build
)
second() (
    umask 002
    export TZ=Asia/Tokyo LC_ALL=$locale
    [ -z "$locpath" ] || export LOCPATH=$locpath
    steps "$b" fetch && NO_FAKE_STAT=1 faketime -m -f +397d bash -c 'steps "$1" build' second "$b"
)

# One after the other: the files a build writes are dated by the real clock, which
# faketime doesn't change, so a package dated by its build differs only if the two
# builds end apart.
mkdir -p "$a/out" "$b/out"
TIMEFORMAT='%R %U %S'
for side in first second; do
    status=0
    { time "$side" >"$scratch/$side.log" 2>&1; } 2>>"$scratch/cost" || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$scratch/$side.log"
        fail "the $side build failed, status $status (all of it in $scratch/$side.log)"
    fi
done
cost=$(awk '{ wall += $1; cpu += $2 + $3 }
    END { printf "two builds in %.0f s, %.0f s of CPU", wall, cpu }' "$scratch/cost")

# --- the bytes -------------------------------------------------------------------

# Every file of either package, by its name inside it.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }
differing=()
one=$a/out/$package other=$b/out/$package
if [ -d "$one" ]; then
    listing "$one" >"$scratch/first.files"
    listing "$other" >"$scratch/second.files"
    if ! diff "$scratch/first.files" "$scratch/second.files" >"$scratch/files.diff"; then
        cat "$scratch/files.diff"
        fail "the two builds made other files"
    fi
    while read -r f; do
        cmp -s "$one/$f" "$other/$f" || differing+=("/${f#./}")
    done <"$scratch/first.files"
    count="$(wc -l <"$scratch/first.files") files"
else
    cmp -s "$one" "$other" || differing+=("")
    count="$(stat -c %s "$one") bytes"
fi
# diffoscope shows a program's differences as its disassembly, where a folder's name
# hides among the instructions: the programs' strings that differ come first.
differentStrings() {
    local one=$1 other=$2 f
    mkdir -p "$scratch/unzipped/one" "$scratch/unzipped/other"
    unzip -q -o -d "$scratch/unzipped/one" "$one"
    unzip -q -o -d "$scratch/unzipped/other" "$other"
    for f in "$scratch"/unzipped/one/*.exe "$scratch"/unzipped/one/*.dll; do
        f=${f##*/}
        cmp -s "$scratch/unzipped/one/$f" "$scratch/unzipped/other/$f" && continue
        echo "--- strings that differ in $f:"
        diff <(strings -a -n 6 "$scratch/unzipped/one/$f") \
            <(strings -a -n 6 "$scratch/unzipped/other/$f") | head -n 20 || true
    done
}
if [ ${#differing[@]} -gt 0 ]; then
    for f in "${differing[@]}"; do
        echo "--- the builds differ${f:+ in ${f#/}}:"
        [ "$package" != windows ] || differentStrings "$one" "$other"
        if command -v diffoscope >/dev/null; then
            report=$scratch/diffoscope${f//\//_}.txt
            timeout 600 diffoscope --no-progress --text "$report" "$one$f" "$other$f" \
                >/dev/null 2>&1 || true
            head -c 60000 "$report"
            echo "(diffoscope's whole report: $report)"
        else
            echo "(diffoscope is not installed: only the first differing bytes)"
            cmp -l "$one$f" "$other$f" | head -n 20 || true
        fi
    done
    fail "built twice from $commit, the $package is not the same byte for byte ($cost)"
fi
rm -rf "$a" "$b"
echo "ok: built twice from $commit ($changes), the second in $locale, the $package is the same byte for byte ($count; $cost)"
