#!/usr/bin/env bash
# What the Windows zip's files must be, read from the zip itself (no Wine needed):
#   crlf        every line of its text files (*.txt) ends in CR LF, as Notepad
#               users expect, the last line too
#   dates       every entry is dated by the last commit (SOURCE_DIR's), in UTC, to
#               the two seconds a zip's time can tell apart
#   entries     the entries in name order (bytes, as C sorts them), none with an
#               extra field (where zip keeps the builder's user and access times),
#               and each with its mode set, not the umask's: the programs and the
#               folders rwxr-xr-x, every other file rw-r--r--
#   sdl_source  no @NAME@ placeholder is left in a text file, and SDL-SOURCE.txt names
#               the source package SDL.dll was built from, by the version in that
#               source's own Debian changelog
# Usage: zip_files.sh CASE ZIP SOURCE_DIR SDL_SOURCE SCRATCH
# SDL_SOURCE is the folder tools/setup/sdl_source.sh unpacked SDL's source into for the build.
set -euo pipefail
case=$1 zip=$(realpath "$2") src=$3 sdlSource=$4 scratch=$5
fail() { echo "FAIL ($case): $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$scratch" && unzip -q "$zip")
mapfile -t texts < <(unzip -Z1 "$zip" | grep '\.txt$')
[ ${#texts[@]} -gt 0 ] || fail "the zip holds no text file"

case $case in
    crlf)
        for f in "${texts[@]}"; do
            [ -s "$scratch/$f" ] || fail "$f is empty"
            bare=$(LC_ALL=C grep -c -v $'\r$' "$scratch/$f" || true)
            [ "$bare" = 0 ] || fail "$bare lines of $f end in LF alone, the first: line $(
                LC_ALL=C grep -n -m 1 -v $'\r$' "$scratch/$f" | cut -d: -f1)"
            [ "$(tail -c 2 "$scratch/$f" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
                fail "the last line of $f does not end in CR LF"
        done
        echo "ok: every line of ${texts[*]} ends in CR LF"
        ;;
    dates)
        commit=$(git -C "$src" log -1 --format=%ct) || fail "no last commit in $src"
        # zipinfo shows the times as local ones: in UTC, as the zip keeps them.
        while read -r stamp name; do
            at=$(date -u -d "${stamp:0:4}-${stamp:4:2}-${stamp:6:2} ${stamp:9:2}:${stamp:11:2}:${stamp:13:2}" +%s)
            # A zip's time counts in steps of two seconds; zip rounds an odd second up.
            [ "$at" -ge "$commit" ] && [ "$at" -le $((commit + 1)) ] ||
                fail "$name is dated $(date -u -d "@$at"), the last commit $(date -u -d "@$commit") (a zip made before that commit? rebuild)"
        done < <(TZ=UTC zipinfo -T "$zip" | awk 'NF == 8 && $1 ~ /^[-d]/ { print $7, $8 }')
        echo "ok: all $(unzip -Z1 "$zip" | wc -l) entries dated $(date -u -d "@$commit") as the last commit"
        ;;
    entries)
        # Debian's Python: its zipfile module reads the central directory, and each
        # local header's extra field is read from the bytes.
        /usr/bin/python3 - "$zip" <<'PY' || fail "the zip's entries are not as they must be"
import stat, struct, sys, zipfile

PROGRAM, FOLDER, FILE = 0o755, 0o755, 0o644
path = sys.argv[1]
data = open(path, "rb").read()
entries = zipfile.ZipFile(path).infolist()
names = [e.filename for e in entries]
faults = []
if names != sorted(names, key=lambda n: n.encode()):
    faults.append("not in name order: " + " ".join(names))
for e in entries:
    local_extra = struct.unpack("<H", data[e.header_offset + 28:e.header_offset + 30])[0]
    if e.extra or local_extra:
        faults.append(f"{e.filename}: extra fields of {len(e.extra)} and {local_extra} bytes")
    mode = e.external_attr >> 16
    folder = e.filename.endswith("/")
    wanted = FOLDER if folder else PROGRAM if e.filename.endswith((".exe", ".dll")) else FILE
    kind = stat.S_ISDIR(mode) if folder else stat.S_ISREG(mode)
    if not kind or stat.S_IMODE(mode) != wanted:
        faults.append(f"{e.filename}: mode {oct(mode)}, not {oct(wanted)}")
if faults:
    print("\n".join(faults))
sys.exit(1 if faults else 0)
PY
        echo "ok: $(unzip -Z1 "$zip" | wc -l) entries in name order, no extra field, modes 755 and 644"
        ;;
    sdl_source)
        for f in "${texts[@]}"; do
            left=$(grep -o '@[A-Z_]*@' "$scratch/$f" | sort -u | paste -sd ' ' || true)
            [ -z "$left" ] || fail "$f still holds $left"
        done
        tree=$("$src/tools/setup/sdl_source.sh" "$sdlSource")
        version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
        # Upstream's version: without an epoch, Debian's revision, or a repack suffix.
        upstream=${version#*:}
        upstream=${upstream%-*}
        upstream=${upstream%%+*}
        text=$(tr -d '\r' <"$scratch/SDL-SOURCE.txt")
        for wanted in "Simple DirectMedia Layer $upstream," "source package libsdl1.2 $version," \
            "apt-get source libsdl1.2=$version"; do
            grep -qF -- "$wanted" <<<"$text" || fail "SDL-SOURCE.txt lacks \"$wanted\""
        done
        echo "ok: no placeholder left in ${texts[*]}; SDL-SOURCE.txt names libsdl1.2 $version (SDL $upstream)"
        ;;
    *) fail "unknown case" ;;
esac
