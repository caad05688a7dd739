// Counts the calls the game makes to a few SDL functions, so a test can tell "made no
// blit" or "locked and unlocked" from the outside even when no pixel changes.
//
// The test program defines SDL_UpperBlit, SDL_LockSurface and SDL_UnlockSurface itself;
// the linker binds the game's calls to these, and each one counts and hands over to
// SDL's own function. Behaviour is unchanged for every other test in the program.
#ifndef QUARVIX_TESTS_UNIT_WAVE_SDL_SPY_H
#define QUARVIX_TESTS_UNIT_WAVE_SDL_SPY_H

struct SdlCallCounts {
    int blits;    // SDL_UpperBlit
    int locks;    // SDL_LockSurface
    int unlocks;  // SDL_UnlockSurface
};

// Counts since the last resetSdlCallCounts().
extern SdlCallCounts sdlCallCounts;

void resetSdlCallCounts();

#endif
