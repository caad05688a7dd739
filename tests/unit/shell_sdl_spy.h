// Records the game's calls of SDL_ShowCursor and SDL_Quit, in order, so a test can see
// that the cursor is given back before SDL shuts down. Classic SDL forgets the cursor's
// visibility when it quits, so the call itself is the only trace of it. Also lets a
// test refuse the display mode, which no driver here ever does by itself.
//
// The test program defines these functions itself; the linker binds the game's calls to
// these, and each one records and hands over to SDL's own.
#ifndef QUARVIX_TESTS_UNIT_SHELL_SDL_SPY_H
#define QUARVIX_TESTS_UNIT_SHELL_SDL_SPY_H

#include <string>

// One word per call: "cursor-on", "cursor-off", "cursor-query" or "quit"; a cursor
// call made while SDL's video is down gets " (video down)" after it.
extern std::string sdlShellCalls;

void resetSdlShellCalls();

// While set, SDL_SetVideoMode returns null with this text as SDL's error.
extern const char* refuseVideoMode;

#endif
