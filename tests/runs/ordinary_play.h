// Controls as a player makes them, for the tests' runs: a few title passes, then
// spells of steering one way or another, tapping or holding fire, as the keys give
// them. Seeded, so a run is the same on every machine.
#ifndef QUARVIX_TESTS_RUNS_ORDINARY_PLAY_H
#define QUARVIX_TESTS_RUNS_ORDINARY_PLAY_H

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runs/run_record.h"

// passes controls of ordinary play (the first TITLE_PASSES hold nothing, the next fires).
std::vector<Uint8> ordinaryPlay(Uint32 passes, std::uint64_t seed);
constexpr Uint32 ORDINARY_TITLE_PASSES = 20;

// A record of this build holding those controls, ended by an end request with the
// given score and lives.
void fillRecord(RunRecord& record, const std::vector<Uint8>& controls, Sint32 score, Sint32 lives);

// Passes in a run of the given minutes at the game's pace.
constexpr Uint32 passesIn(Uint32 minutes) {
    return minutes * 60 * 1000 / RUN_SLOT_MS;
}

#endif
