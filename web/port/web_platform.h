// The platform table as the browser answers it, and what the page's loop needs of it.
#ifndef QUARVIX_WEB_PORT_WEB_PLATFORM_H
#define QUARVIX_WEB_PORT_WEB_PLATFORM_H

#include "shell/platform.h"

// The browser's table: the pass's slot time as the game's clock (below), the page's
// input as the last takeInput() read it, a delay that only records its length (a
// page may not block), and the flip onto the canvas.
Platform webPlatform();

// Every clock read the game makes in a pass answers that pass's slot time: pass k
// (counted from 0) reads k * FRAME_TIME_MS. The page's timers start passes 32 to
// 48 ms apart, and a clock that moved with them would make each run's launches
// and reloads depend on the timers' jitter; on slots, a run is decided by its
// controls alone, which is what a recorded run keeps. The pace is still the real
// clock's (gameNow below), one pass every FRAME_TIME_MS.
void setPassSlot(unsigned long pass);

// Reads the page's input (web/page/input.js) once, for the pass about to run: held keys
// and button (a press since the last read counts as held), the relative motion
// since the last read added to what the game has not read yet, and the key-down
// edges of Escape and F5, which pollEvent then hands out as SDL_KEYDOWN events.
void takeInput();

// True once after pollEvent has handed the game an F5 key-down: the pass may then
// have written a screenshot.
bool takeF5Handed();

// The game's clock in ms: emscripten_get_now() less every stretch between a
// stopClock() and the next startClock(). Fractional; the table's ticks() truncates it.
double gameNow();
// Stops the game's clock where it is; idempotent.
void stopClock();
// Lets the game's clock go on from where stopClock() left it; idempotent.
void startClock();

// Milliseconds of delay asked for since the last call, which then starts again at 0.
Uint32 takeDelayedMs();

#endif
