#!/usr/bin/env bash
# packaging/deb refuses a changelog at another version than the project's, before it
# builds anything, and says which two versions differ. Each case copies the script,
# the project's CMakeLists.txt and a changelog at another version into a scratch
# tree, with a dpkg-buildpackage on PATH that only notes it was started.
#   deb_version_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail

src=$1 scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-parsechangelog dpkg-architecture; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

project=$(sed -n 's/^project(quarvix VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$project" ] || fail "no project version in $src/CMakeLists.txt"

rm -rf "$scratch"
mkdir -p "$scratch/bin"
cat >"$scratch/bin/dpkg-buildpackage" <<STUB
#!/bin/sh
touch "$scratch/started"
exit 1
STUB
chmod +x "$scratch/bin/dpkg-buildpackage"

# A Debian revision, a later upstream version, an epoch: each is another version.
for changelog in "$project-1" "$project.1" "1:$project"; do
    tree=$scratch/tree-${changelog//:/_}
    mkdir -p "$tree/packaging/debian"
    cp "$src/packaging/deb" "$tree/packaging/"
    cp "$src/CMakeLists.txt" "$tree/"
    sed "1s/([^)]*)/($changelog)/" "$src/packaging/debian/changelog" >"$tree/packaging/debian/changelog"
    [ "$(dpkg-parsechangelog -l "$tree/packaging/debian/changelog" -S Version)" = "$changelog" ] ||
        fail "the fixture's changelog is not at $changelog"
    rm -f "$scratch/started"
    status=0
    PATH=$scratch/bin:$PATH "$tree/packaging/deb" "$tree/out" >"$tree/stdout" 2>"$tree/stderr" ||
        status=$?
    [ "$status" -ne 0 ] || fail "changelog at $changelog, project at $project: packaging/deb succeeded"
    [ ! -e "$scratch/started" ] || fail "changelog at $changelog: the package's build was started"
    wanted="packaging/debian/changelog is at $changelog, the project at $project"
    grep -qxF "$wanted" "$tree/stderr" ||
        fail "changelog at $changelog: packaging/deb said [$(cat "$tree/stderr")], not [$wanted]"
    [ -z "$(ls -A "$tree/out" 2>/dev/null)" ] || fail "changelog at $changelog: it left $(ls "$tree/out")"
done
echo "ok: packaging/deb refuses a changelog at $project-1, $project.1 and 1:$project (the project at $project)"
