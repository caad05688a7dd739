// The unit tests' one SDL spy: the test program defines a few SDL functions itself,
// the linker binds the game's calls to these, and each one records or counts and
// hands over to SDL's own (see sdl_interpose.h). Behaviour is unchanged for every
// test that doesn't look.
// - SDL_ShowCursor and SDL_Quit are recorded in order, so a test can see that the
//   cursor is given back before SDL shuts down (classic SDL forgets the cursor's
//   visibility when it quits, so the call itself is the only trace of it).
// - SDL_SetVideoMode can be made to refuse, which no driver here ever does by itself.
// - SDL_UpperBlit, SDL_LockSurface and SDL_UnlockSurface are counted, so a test can
//   tell "made no blit" or "locked and unlocked" even when no pixel changes.
#ifndef QUARVIX_TESTS_SUPPORT_SDL_SPY_H
#define QUARVIX_TESTS_SUPPORT_SDL_SPY_H

#include <string>

// One word per call: "cursor-on", "cursor-off", "cursor-query" or "quit"; a cursor
// call made while SDL's video is down gets " (video down)" after it.
extern std::string sdlShellCalls;
void resetSdlShellCalls();

// While set, SDL_SetVideoMode returns null with this text as SDL's error.
extern const char* refuseVideoMode;

struct SdlCallCounts {
    int blits;    // SDL_UpperBlit
    int locks;    // SDL_LockSurface
    int unlocks;  // SDL_UnlockSurface
};
// Counts since the last resetSdlCallCounts(). Calls SDL makes to these functions from
// inside one of them (re-encoding a surface on unlock locks it, for one) are SDL's
// own business and are not counted.
extern SdlCallCounts sdlCallCounts;
void resetSdlCallCounts();

#endif
