// The game's one window on time, input and presentation.
// Every clock read, delay, event poll, input snapshot and flip goes through the
// table below; the shipped game answers with SDL, a test or a replay answers instead.
// Devices other than the keyboard and the mouse only hold keys here: SDL's answers
// fold a gamepad into the key states and its Back button into an Escape key-down.
#ifndef QUARVIX_SHELL_PLATFORM_H
#define QUARVIX_SHELL_PLATFORM_H

#include <SDL.h>

struct Platform {
    Uint32 (*ticks)();                         // milliseconds since SDL started; wraps at 2^32
    void (*delay)(Uint32 ms);                  // blocks for at least ms milliseconds
    int (*pollEvent)(SDL_Event* event);        // 1 and fills *event while one is queued, else 0
    Uint8* (*keyState)();                      // held keys indexed by SDLK_*, non-zero while held
    Uint8 (*relativeMouse)(int* dx, int* dy);  // button mask; motion in pixels since last call
    int (*flip)(SDL_Surface* surface);         // shows the finished frame
    void (*startPads)();                       // opens a pad present at start-up, if any
};

// The live table. Starts out answered by SDL; tests may replace entries.
extern Platform platform;

// The table as SDL answers it, for restoring after a test.
Platform sdlPlatform();

#endif
