#!/usr/bin/env bash
# Builds one package again from the same sources, as a stranger checking our claim
# would, and compares its bytes with the package the check built already (REFERENCE:
# the Debian package of packaging.deb, the Windows zip or the site of this build
# tree). The rebuild runs in a clone at a path of another length and differs from
# the check's own build in everything a build must not depend on:
#   folder              SCRATCH/rebuild/.../quarvix-again, not SOURCE_DIR
#   sources' mtimes     2004-02-29, not the checkout's
#   clock               397 days ahead (faketime)
#   time zone           Asia/Tokyo (America/New_York where the check runs at +0900)
#   umask               002 (022 where the check runs at 002)
#   locale              de_DE.UTF-8, made here (else C.UTF-8)
# The sources are the commit checked out in SOURCE_DIR with its uncommitted changes
# and new files, as the check's build saw them. Nothing is shared with the check's
# build but the installed tools: the clone fetches and builds SDL itself. Where the
# packages differ, diffoscope shows how.
#   build_again.sh PACKAGE SOURCE_DIR SCRATCH REFERENCE [OPTION...]
# PACKAGE: deb, windows or site; the OPTIONs go to its script (packaging/deb,
# packaging/windows, web/build) after the folder, as the check's build gave them.
# $QUARVIX_JOBS: the compilers the rebuild runs at once.
set -euo pipefail
package=$1 src=$(cd "$2" && pwd) scratch=$3 reference=$4
options=("${@:5}")
jobs=${QUARVIX_JOBS:-2}
fail() { echo "FAIL ($package): $*"; exit 1; }
skip() { echo "SKIP ($package): $*"; exit 77; }
command -v git >/dev/null || skip "git is not installed"
command -v faketime >/dev/null || skip "faketime is not installed"
[ -e "$reference" ] || fail "the check's own $package, $reference, is not built"

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
clone=$scratch/rebuild/a-longer-folder/quarvix-again
# A path of the same length would hide a folder's name padded to a fixed size.
while [ ${#clone} -eq ${#src} ]; do clone=$clone-x; done

# --- the clone -------------------------------------------------------------------

commit=$(git -C "$src" rev-parse HEAD)
git -C "$src" diff --binary HEAD >"$scratch/uncommitted.patch"
git -C "$src" ls-files -z --others --exclude-standard >"$scratch/new-files"
git clone -q --shared --no-checkout "$src" "$clone"
git -C "$clone" checkout -q --detach "$commit"
if [ -s "$scratch/uncommitted.patch" ]; then
    git -C "$clone" apply --binary "$scratch/uncommitted.patch"
fi
if [ -s "$scratch/new-files" ]; then
    tar -C "$src" --null -T "$scratch/new-files" -cf - | tar -C "$clone" -xf -
fi
find "$clone" -path "$clone/.git" -prune -o -exec touch -h -d '2004-02-29 12:00:00 UTC' {} +
changed=$(git -C "$src" diff --name-only HEAD | wc -l)
added=$(tr -cd '\0' <"$scratch/new-files" | wc -c)
changes="$changed changed and $added new files not committed"

# --- what differs from the check's build -------------------------------------------

zone=Asia/Tokyo
[ "$(date +%z)" != +0900 ] || zone=America/New_York
mask=002
[ "$(umask)" != 0002 ] || mask=022
# A locale that sorts otherwise than C does, made into the scratch folder from the
# installed locale sources, so the machine's own set-up is not touched.
locpath=
locale=C.UTF-8
mkdir "$scratch/locale"
if localedef -i de_DE -f UTF-8 "$scratch/locale/de_DE.UTF-8" >"$scratch/locale.log" 2>&1; then
    locpath=$scratch/locale
    locale=de_DE.UTF-8
fi

# --- the rebuild -----------------------------------------------------------------

# SDL's source package, fetched and unpacked into the clone for the builds that need
# it. Not under faketime: dpkg-source's utime(NULL) fails there ("Invalid argument",
# a fault of Debian 12's libfaketime). The unpacking dates the source's files by the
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
    mkdir -p "$clone/out"
    case $package in
        deb) made=$(DEB_BUILD_OPTIONS=parallel=$jobs "$clone/packaging/deb" "$clone/build/deb" $optionWords) ;;
        windows) made=$(QUARVIX_WINDOWS_JOBS=$jobs "$clone/packaging/windows" "$clone/build/zip" $optionWords) ;;
        site) QUARVIX_WEB_JOBS=$jobs "$clone/web/build" "$clone/out/site" $optionWords; return ;;
        *) fail "unknown package" ;;
    esac
    echo "$made"
    cp "$(tail -n 1 <<<"$made")" "$clone/out/$package"
}

# Runs the steps named (fetch, build) in CLONE, in a shell of their own that any
# error stops.
steps() { bash -c 'set -euo pipefail; for step in "${@:2}"; do "$step" "$1"; done' steps "$@"; }
export -f fetch build steps fail
# The options pass into the steps' shells as words of one string (none has a space).
optionWords=${options[*]}
export package jobs optionWords
rebuild() (
    umask "$mask"
    [ -z "$locpath" ] || export LOCPATH=$locpath
    export TZ=$zone LC_ALL=$locale
    steps "$clone" fetch && NO_FAKE_STAT=1 faketime -m -f +397d bash -c 'steps "$1" build' rebuild "$clone"
)

TIMEFORMAT='%R %U %S'
status=0
{ time rebuild >"$scratch/rebuild.log" 2>&1; } 2>"$scratch/cost" || status=$?
if [ "$status" -ne 0 ]; then
    tail -n 40 "$scratch/rebuild.log"
    fail "the rebuild failed, status $status (all of it in $scratch/rebuild.log)"
fi
cost=$(awk '{ printf "the rebuild in %.0f s, %.0f s of CPU", $1, $2 + $3 }' "$scratch/cost")
variations="in $zone, umask $mask, $locale"

# --- the bytes -------------------------------------------------------------------

# Every file of either package, by its name inside it.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }
differing=()
one=$reference other=$clone/out/$package
if [ -d "$one" ]; then
    listing "$one" >"$scratch/check.files"
    listing "$other" >"$scratch/rebuild.files"
    if ! diff "$scratch/check.files" "$scratch/rebuild.files" >"$scratch/files.diff"; then
        cat "$scratch/files.diff"
        fail "the rebuild made other files than the check's build, $one"
    fi
    while read -r f; do
        cmp -s "$one/$f" "$other/$f" || differing+=("/${f#./}")
    done <"$scratch/check.files"
    count="$(wc -l <"$scratch/check.files") files"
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
        echo "--- the check's build and the rebuild differ${f:+ in ${f#/}}:"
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
    fail "built again from $commit ($changes) $variations, the $package is not the same byte for byte as the check's build, $one (is the check's build older than the working copy? build it again) ($cost)"
fi
rm -rf "$clone"
echo "ok: built again from $commit ($changes) $variations, the $package is the same byte for byte as the check's build ($count; $cost)"
