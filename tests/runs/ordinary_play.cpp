// The tests' model of a player's hands.
#include "tests/runs/ordinary_play.h"

#include <cstring>

#include "tests/support/split_mix.h"

namespace {

// Makes seeded controls in spells, each with one steering and one way of firing, and fills records
// with them.
constexpr Uint32 SHORTEST_SPELL = 3;  // passes a player keeps their hands as they are
constexpr Uint32 LONGEST_SPELL = 40;

// Of 20 draws 7 steer left, 7 right and 6 neither; of 10, one goes up and one down. Opposite
// directions never come together.
Uint8 steering(SplitMix& random) {
    Uint8 bits = 0;
    const std::uint32_t across = random.below(20);
    bits |= across < 7 ? RUN_LEFT : (across < 14 ? RUN_RIGHT : 0);
    const std::uint32_t along = random.below(10);
    bits |= along == 0 ? RUN_UP : (along == 1 ? RUN_DOWN : 0);
    return bits;
}

}  // namespace

std::vector<Uint8> ordinaryPlay(Uint32 passes, std::uint64_t seed) {
    SplitMix random{seed};
    std::vector<Uint8> controls(passes, 0);
    Uint32 k = ORDINARY_TITLE_PASSES;
    // A run no longer than the title passes stays all zeros.
    if (k < passes) {
        controls[k++] = RUN_FIRE;
    }
    while (k < passes) {
        const Uint32 spell = SHORTEST_SPELL + random.below(LONGEST_SPELL - SHORTEST_SPELL + 1);
        const Uint8 steer = steering(random);
        // Fire is held through a spell, tapped in it, or left alone.
        const std::uint32_t fireStyle = random.below(3);
        for (Uint32 i = 0; i < spell && k < passes; ++i, ++k) {
            // Tapping fires for passes 0 to 2 of the spell, rests for 3 to 5, and so on.
            const bool fire = fireStyle == 0 || (fireStyle == 1 && (i / 3) % 2 == 0);
            controls[k] = static_cast<Uint8>(steer | (fire ? RUN_FIRE : 0));
        }
    }
    return controls;
}

void fillRecord(RunRecord& record, const std::vector<Uint8>& controls, Sint32 score, Sint32 lives) {
    clearRecord(record);
    // The controls must fit in the record's array.
    std::memcpy(record.controls, controls.data(), controls.size());
    record.end.passes = static_cast<Uint32>(controls.size());
    record.end.score = score;
    record.end.lives = lives;
    record.end.how = RunEndKind::EndRequest;
}
