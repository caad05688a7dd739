#!/usr/bin/env bash
# Every file of pictures.table on one SDL library: a "shows" row must come out in its
# source's colours as a play picture and as the title; any other row must be refused
# in both roles, and the real game given it as the ship and as the title must print
# that picture's fixed message, end with status 1 and say on stderr, in one line, the
# file and the table's reason.
#
#   own_pictures.sh DECODER BIN HOLD_SHIM SRC SCRATCH classic|compat
set -uo pipefail
DECODE=$1 BIN=$2 HOLD_SHIM=$3 SRC=$4 SCRATCH=$5 LIB=$6
MODE=plain
source "$SRC/tests/hostile/run_game.sh"
HERE=$SRC/tests/own_pictures

rm -rf "$SCRATCH" && mkdir -p "$SCRATCH" || exit 1
"$HERE/make_pictures.sh" "$SCRATCH/files" "$SRC/images" || exit 1
for png in "$SCRATCH"/files/sources/*.png; do
    pngtopnm "$png" | ppmtoppm >"${png%.png}.ppm" || exit 1
done

names=() sources=() outcomes=() args=()
while IFS='|' read -r name source outcome _; do
    name=${name//[[:space:]]/}
    source=${source//[[:space:]]/}
    case $name in '' | '#'*) continue ;; esac
    outcome=$(sed 's/^ *//; s/ *$//' <<<"$outcome")
    names+=("$name") sources+=("$source") outcomes+=("$outcome")
    args+=("$SCRATCH/files/sources/$source.ppm" "$SCRATCH/files/$name.bmp")
done <"$HERE/pictures.table"

library_path=$(quarvix_library_path "$LIB") || exit 1
SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH=$library_path timeout 120 "$DECODE" "${args[@]}" >"$SCRATCH/decoded.txt" \
    2>"$SCRATCH/decoder-stderr.txt" || { cat "$SCRATCH/decoder-stderr.txt"; exit 1; }

# The game with one of its pictures replaced: prints why not when it is not refused
# with the message and the stderr line.
refused_by_game() {
    local name=$1 picture=$2 reason=$3 dir="$SCRATCH/game-$1-$2"
    mkdir -p "$dir/images"
    cp "$SRC"/images/*.bmp "$dir/images/"
    cp "$SCRATCH/files/$name.bmp" "$dir/images/$picture.bmp"
    # Space held from the third pass reaches play, where the ship is read.
    run_game "$dir" QUARVIX_SHIM_HOLD_FROM=3 QUARVIX_SHIM_KEYDOWNS=4:27
    expect_outcome "$dir" "$(picture_message "$picture")" || return 1
    local line="images/$picture.bmp: $reason"
    if [ "$(cat "$dir/stderr")" != "$line" ]; then
        echo "FAIL $name as $picture on $LIB: stderr is not the one line '$line':"
        sed 's/^/    /' "$dir/stderr" | head -5
        return 1
    fi
}

failed=0
printf '%-22s %-16s %-8s %s\n' file source wanted "got on $LIB"
for i in "${!names[@]}"; do
    name=${names[$i]} outcome=${outcomes[$i]}
    got=$(grep -F "/files/$name.bmp " "$SCRATCH/decoded.txt" | cut -d' ' -f2-)
    if [ "$outcome" = shows ]; then
        wanted=shows
        [ "$got" = "play shows title shows" ] || failed=$((failed + 1))
    else
        wanted=refused
        if [ "$got" != "play refused title refused" ] ||
            ! refused_by_game "$name" ship "$outcome" ||
            ! refused_by_game "$name" splash "$outcome"; then
            failed=$((failed + 1))
        fi
    fi
    printf '%-22s %-16s %-8s %s\n' "$name" "${sources[$i]}" "$wanted" "$got"
done
echo "${#names[@]} files on $LIB, $failed wrong"
[ "$failed" = 0 ]
