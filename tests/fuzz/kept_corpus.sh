#!/usr/bin/env bash
# tools/fuzz/run keeps what it found only when asked: from a kept corpus of one
# picture, a short run with QUARVIX_FUZZ_KEEP=0 merges nothing and leaves the corpus
# as it was; one without it merges its new inputs into the corpus. (The corpus is a
# scratch copy, QUARVIX_FUZZ_CORPUS, not tests/fuzz/corpus.)
#   kept_corpus.sh SRC SCRATCH
set -uo pipefail
SRC=$1 SCRATCH=$2
rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/corpus" || exit 1
cp "$SRC/images/bullet1.bmp" "$SCRATCH/corpus/"
export QUARVIX_FUZZ_CORPUS=$SCRATCH/corpus
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
# The corpus's files and their contents.
corpus_state() { (cd "$SCRATCH/corpus" && sha256sum -- * | sort); }

# run NAME KEEP: two seconds of fuzzing on classic SDL, work and output in SCRATCH/NAME.
run() {
    local name=$1 keep=$2 status=0
    mkdir -p "$SCRATCH/$name"
    env ${keep:+QUARVIX_FUZZ_KEEP=$keep} QUARVIX_FUZZ_WORK="$SCRATCH/$name" \
        timeout 120 "$SRC/tools/fuzz/run" 2 classic >"$SCRATCH/$name/out" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "$name: the run failed with status $status (see $SCRATCH/$name/out)"
}

before=$(corpus_state)
run keep-0 0
[ ! -e "$SCRATCH/keep-0/merge-classic.log" ] || fail "QUARVIX_FUZZ_KEEP=0 merged into the corpus"
[ "$(corpus_state)" = "$before" ] || fail "QUARVIX_FUZZ_KEEP=0 changed the kept corpus"

# One picture covers little of the header check: two seconds find more.
run keep-default ""
[ -s "$SCRATCH/keep-default/merge-classic.log" ] || fail "without QUARVIX_FUZZ_KEEP, no merge ran"
after=$(corpus_state)
[ "$(wc -l <<<"$after")" -gt 1 ] || fail "without QUARVIX_FUZZ_KEEP, the corpus kept one file"
grep -q "bullet1.bmp" <<<"$after" || fail "the merge lost the corpus's own picture"
exit "$failed"
