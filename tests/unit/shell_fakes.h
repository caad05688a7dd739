// Stand-ins for the platform table in tests of the shell and the title: a clock that
// moves only when read, a scripted event queue, held keys and buttons, and a count of
// flips. install() resets them all and puts them into `platform`; a test restores
// SDL's table with `platform = sdlPlatform();`.
#ifndef QUARVIX_TESTS_UNIT_SHELL_FAKES_H
#define QUARVIX_TESTS_UNIT_SHELL_FAKES_H

#include <SDL.h>

#include <deque>
#include <functional>

namespace shellfake {

// The clock: each read returns nextTick and then adds tickStep to it (wrapping).
extern Uint32 nextTick;
extern Uint32 tickStep;
extern long tickReads;
extern Uint32 lastTick;  // the value the latest read returned
// A read past this many is a runaway wait: the clock throws RunawayWait, so that a
// wait that would never end fails its test instead of hanging it.
extern long tickReadLimit;
struct RunawayWait {};

extern std::deque<SDL_Event> events;  // handed out front first; empty means "none queued"
extern long polls;                    // calls of pollEvent, the one that returned 0 included
// Called before each poll with the number of polls made before it.
extern std::function<void(long)> beforePoll;

extern Uint8 keys[SDLK_LAST];  // what keyState() hands out: non-zero while held
extern Uint8 buttons;          // what relativeMouse() returns
extern int keyStateReads;
extern int mouseReads;

extern int flips;
extern SDL_Surface* lastFlipped;
extern std::function<void(SDL_Surface*)> onFlip;  // called on each flip, before counting

extern int delays;  // calls of delay

void install();

SDL_Event keyDown(SDLKey key);
SDL_Event keyUp(SDLKey key);
SDL_Event windowClose();
SDL_Event mouseMotion(int dx, int dy);
SDL_Event mouseButton(Uint8 type, Uint8 button);
SDL_Event ofType(Uint8 type);  // an event with nothing but its type set

}  // namespace shellfake

#endif
