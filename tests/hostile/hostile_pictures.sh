#!/usr/bin/env bash
# Hostile picture files against the real binary: every picture the game reads is
# replaced in turn by broken files (each must end the game with that picture's
# message and status 1, and say on standard error the reason its row gives), by good files of every kind (each must run normally), or
# by random mutations of good headers (either of the two). Never a signal, a hang
# or, under valgrind, a memory error.
#
#   hostile_pictures.sh BIN GENERATOR HOLD_SHIM SRC SCRATCH plain|valgrind classic|compat SET
#   SET: broken    every broken file for every picture
#        broken1   every broken file for one picture each, in turn (for valgrind)
#        good      every good kind for all eleven pictures at once
#        mutants   MUTANTS mutated files, each for one picture in turn
#   ONLY=PATTERN runs only the rows whose run name (FILE-PICTURE, as the output names
#   them) matches the shell pattern, e.g. ONLY='height_zero-*' or ONLY='bits24-all'.
set -uo pipefail
BIN=$1 GEN=$2 HOLD_SHIM=$3 SRC=$4 SCRATCH=$5 MODE=$6 LIB=$7 SET=$8
MUTANTS=${MUTANTS:-300}
MUTANT_SEED=${MUTANT_SEED:-0x51A7E}
source "$SRC/tests/hostile/run_game.sh"
run_passes=20
[ "$MODE" = valgrind ] && run_passes=6

# One job: JOB-ID PICTURE FILE WANT, WANT being refuse, run or either. Rows run by
# the hundred, so a job starts few processes: one tee writes the other pictures, and
# the messages and reasons come from arrays run_jobs fills once.
run_job() {
    local id=$1 picture=$2 file=$3 want=$4
    local dir="$SCRATCH/jobs/$id" message=${MESSAGE[$2]:-} reason= p others=()
    for p in "${PICTURES[@]}"; do
        [ "$p" = "$picture" ] || others+=("$dir/images/$p.bmp")
    done
    if [ "$picture" = all ]; then
        tee "${others[@]}" <"$file" >/dev/null
    else
        tee "${others[@]}" <"$SCRATCH/base.bmp" >/dev/null
        cp "$file" "$dir/images/$picture.bmp"
    fi
    case $want in
        # The title is drawn twice before space is held, then about 16 play frames:
        # enough for bullets to be fired and drawn. Under memcheck two play frames
        # do: every play picture is in the display format by then, whatever its file.
        run) run_game "$dir" QUARVIX_SHIM_HOLD_FROM=3 QUARVIX_SHIM_KEYDOWNS=$run_passes:27 ;;
        either) run_game "$dir" QUARVIX_SHIM_HOLD_FROM=3 QUARVIX_SHIM_KEYDOWNS=6:27
                want="either:$message" ;;
        refuse) p=${file##*/}
                reason=${REASON[${p%.bmp}]:-}
                if [ "$picture" = splash ]; then
                    run_game "$dir" QUARVIX_SHIM_HOLD_FROM=3 QUARVIX_SHIM_KEYDOWNS=4:27
                else
                    run_game "$dir" QUARVIX_SHIM_KEYDOWNS=4:27
                fi
                want=$message ;;
    esac
    # A refused file also says why, on standard error, as its row of the table says.
    local said=
    [ -z "$reason" ] || read_whole said "$dir/stderr"
    if expect_outcome "$dir" "$want" &&
        { [ -z "$reason" ] || [[ $'\n'$said$'\n' == *$'\n'"images/$picture.bmp: $reason"$'\n'* ]] ||
            { echo "FAIL $dir: no line 'images/$picture.bmp: $reason' on standard error:"
              sed 's/^/    /' "$dir/stderr" | head -20; false; }; }; then
        echo "ok $id"
    else
        echo "   (file $(basename "$file"), picture $picture, $LIB, $MODE)"
        return 1
    fi
}

# Jobs in one shell, four words each; the passed ones' directories go in one rm.
run_jobs() {
    local passed=() p m
    PICTURES=($PICTURES_LIST)
    declare -A MESSAGE REASON
    while IFS='|' read -r p m; do MESSAGE[$p]=$m; done <<<"$MESSAGES_LIST"
    while IFS=$'\t' read -r p m; do [ -z "$p" ] || REASON[$p]=$m; done <"$SCRATCH/reasons"
    local dirs=() i
    for ((i = 1; i <= $#; i += 4)); do dirs+=("$SCRATCH/jobs/${!i}/images"); done
    mkdir -p "${dirs[@]}"
    while [ $# -ge 4 ]; do
        if run_job "$1" "$2" "$3" "$4"; then passed+=("$SCRATCH/jobs/$1"); fi
        shift 4
    done
    stop_memcheck_server
    [ ${#passed[@]} -eq 0 ] || rm -rf "${passed[@]}"
}
export -f run_jobs run_job run_game expect_outcome read_whole
export -f served_run start_memcheck_server stop_memcheck_server
export BIN HOLD_SHIM SRC SCRATCH MODE LIB run_passes COMPAT_DIR VALGRIND_STATUS PLAIN_LIMIT VALGRIND_LIMIT
export PICTURES_LIST="${PICTURES[*]}"
MESSAGES_LIST=$(for p in "${PICTURES[@]}"; do echo "$p|$(picture_message "$p")"; done)
export MESSAGES_LIST

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH/good" "$SCRATCH/broken" "$SCRATCH/mutants" || exit 1
"$GEN" good "$SCRATCH/good" && "$GEN" broken "$SCRATCH/broken" || exit 1
"$GEN" reasons >"$SCRATCH/reasons" || exit 1
cp "$SCRATCH/good/bits24.bmp" "$SCRATCH/base.bmp"

jobs=()
# A row's name from its file's: FILE without its folder and .bmp, in the shell (the
# broken set has hundreds of rows, and each $(basename) is two processes).
row_name() {
    row=${1##*/}
    row=${row%.bmp}
}
case $SET in
    broken)
        for f in "$SCRATCH"/broken/*.bmp; do
            row_name "$f"
            for p in "${PICTURES[@]}"; do
                jobs+=("$row-$p $p $f refuse")
            done
        done ;;
    broken1)
        i=0
        for f in "$SCRATCH"/broken/*.bmp; do
            p=${PICTURES[$((i % ${#PICTURES[@]}))]}
            row_name "$f"
            jobs+=("$row-$p $p $f refuse")
            i=$((i + 1))
        done ;;
    good)
        for f in "$SCRATCH"/good/*.bmp; do
            row_name "$f"
            jobs+=("$row-all all $f run")
        done ;;
    mutants)
        "$GEN" mutants "$SCRATCH/mutants" "$MUTANTS" "$MUTANT_SEED" || exit 1
        i=0
        for f in "$SCRATCH"/mutants/*.bmp; do
            p=${PICTURES[$((i % ${#PICTURES[@]}))]}
            jobs+=("mutant$i-$p $p $f either")
            i=$((i + 1))
        done ;;
    *) echo "unknown set $SET"; exit 2 ;;
esac

if [ -n "${ONLY:-}" ]; then
    chosen=()
    for job in "${jobs[@]}"; do
        # shellcheck disable=SC2053
        [[ ${job%% *} == $ONLY ]] && chosen+=("$job")
    done
    [ ${#chosen[@]} -gt 0 ] || { echo "no row of $SET matches ONLY=$ONLY"; exit 1; }
    jobs=("${chosen[@]}")
fi
# QUARVIX_JOBS processes at once (CTest's PROCESSORS for the test; see
# tests/hostile/CMakeLists.txt), never more than the machine has cores; each shell
# takes its rows a batch at a time.
workers=${QUARVIX_JOBS:-1}
[ "$workers" -le "$(nproc)" ] || workers=$(nproc)
# A batch is one shell, and under memcheck one start of memcheck's fork server
# (about as dear as four runs it serves): there each worker takes one batch.
shares=$((4 * workers))
[ "$MODE" = valgrind ] && [ -n "${FORK_SERVER_LIB:-}" ] && shares=$workers
batch=$(((${#jobs[@]} + shares - 1) / shares))
[ "$batch" -le 25 ] || batch=25
start=$SECONDS
results=$(printf '%s\n' "${jobs[@]}" |
    xargs -P "$workers" -L "$batch" bash -c 'run_jobs "$@"' _)
passed=$(grep -c '^ok ' <<<"$results")
failed=$((${#jobs[@]} - passed))
servers_failed=$(grep -c "^FAIL memcheck's fork server" <<<"$results")
grep -v '^ok ' <<<"$results"
echo "$SET on $LIB ($MODE): ${#jobs[@]} runs in $((SECONDS - start)) s"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ] && [ "$servers_failed" = 0 ]
