// The soak's use of the one fake platform (tests/support/fake_platform.h): its
// stepping clock moving one millisecond at each read (so the game's busy wait ends)
// and further when the soak says a pass took longer, and its fixed-size queue of
// events whose keys, buttons and motion the game reads back as SDL would report them.
// Nothing here allocates, so it can run inside counted frames.
#ifndef QUARVIX_TESTS_SOAK_SOAK_PLATFORM_H
#define QUARVIX_TESTS_SOAK_SOAK_PLATFORM_H

#include <SDL.h>

#include "tests/soak/alloc_counter.h"

namespace soak {

// Resets the clock to startTicks, empties the queue, releases every key and button,
// and puts the scripted answers into `platform`.
void installScriptedPlatform(Uint32 startTicks);

// The value the clock's next read will return.
Uint32 clockNow();

// Makes the next flip take ms of the clock, as if drawing that frame had been slow.
void slowNextFlip(Uint32 ms);

// Milliseconds asked of delay() since install.
Uint32 delayedMs();

// Flips go to SDL_Flip, so that presenting runs as in the game: every flip at first,
// or only every nth one after presentEvery(n). sdl12-compat presents through SDL 2's
// software renderer, some 8 ms a flip under the dummy driver, which would make a long
// soak take minutes; classic SDL's dummy flip costs nothing.
void presentEvery(int n);

// What SDL allocates and releases inside SDL_Flip (sdl12-compat's presenting uses the
// heap on every flip, classic SDL's does not) is SDL's, not the game's: it is counted
// here, since install, for the tests to set apart.
AllocationCounts heapUseInFlips();

// Runs one main-loop pass and returns what the game allocated and released in it,
// the flips' share set apart.
AllocationCounts gameHeapUseInPass();

// Queues an event for the game's next polls. Like SDL's event pump, queuing a key or
// button event changes the held state at once, and motion adds to the relative
// motion the next relativeMouse() read returns. False when the queue is full.
bool queueEvent(const SDL_Event& event);

// The held state as the game would read it now.
bool keyHeld(SDLKey key);
Uint8 buttonsHeld();
void pendingMotion(int* dx, int* dy);

SDL_Event keyEvent(Uint8 type, SDLKey key);
SDL_Event buttonEvent(Uint8 type, Uint8 button);
SDL_Event motionEvent(int dx, int dy);

}  // namespace soak

#endif
