// The one stand-in for the platform table, for every test that runs the game's code
// without SDL's clock, input or presentation: unit tests, replays, the soak and the
// benchmarks. install() resets everything below and puts the fake's answers into
// `platform`; a test restores SDL's table with `platform = sdlPlatform();`.
//
// The clock, one of two kinds:
// - Stepping (the default): each read returns `now` and then adds `step` to it (0: the
//   clock stands still until a test moves it). Past `tickReadLimit` reads it throws
//   RunawayWait, so that a wait that never ends fails its test instead of hanging it.
// - Virtual, for replays of whole passes: the clock stands still while a pass does its
//   work (every read of the frame sees the pass's start); once the work is over the
//   pace loop's first read moves it to the pass's start + its length (40 ms unless the
//   script asks for more), so pass n starts at exactly start + 40 n. The work is over
//   at the flip; in the two passes that draw nothing, when the title frame has switched
//   to Loading, or when the Loading pass has created the explosion pool.
// Either way delay(ms) moves the clock on by ms, and the clock wraps at 2^32 like SDL's.
//
// Input: `keys` and `buttons` are what the game reads back; mouse motion adds up in
// motionX/Y and, as SDL counts it, is used up by the read. Events wait in a queue of
// fixed size. A script of passes (useScript) sets all of these anew at the start of
// each pass, which begins at the first poll after a drain ended; the first pass after
// the script is handed a window-close event, so every scripted run ends.
//
// Flips are counted and handed to the onFlip hook; every presentEvery-th flip (0, the
// default: none) also goes to `present`, SDL_Flip unless a test says otherwise.
//
// Nothing here allocates once installed (the queue is fixed, the script is read in
// place), so the soak and the benchmarks can count a play frame's heap use with it.
// Only SDL 1.2's core and the C++ standard library are used, so a browser build of the
// replay driver can use it too.
#ifndef QUARVIX_TESTS_SUPPORT_FAKE_PLATFORM_H
#define QUARVIX_TESTS_SUPPORT_FAKE_PLATFORM_H

#include <SDL.h>

#include <functional>
#include <vector>

namespace fake {

// --- The clock ----------------------------------------------------------------------
enum class Clock { Stepping, Virtual };
extern Clock clockKind;
extern Uint32 now;          // ms; what the next read returns (stepping), or the clock
extern Uint32 step;         // ms added after each read (stepping)
extern long tickReads;      // reads since install
extern Uint32 lastTick;     // what the latest read returned
extern long tickReadLimit;  // reads allowed before RunawayWait (stepping); 0: no limit
struct RunawayWait {};
extern long delays;            // calls of delay()
extern Uint32 delayedMs;       // all that delay() was asked for, ms
void slowNextFlip(Uint32 ms);  // the next flip takes ms of the clock, as a slow frame would

// --- Input --------------------------------------------------------------------------
extern Uint8 keys[SDLK_LAST];  // what keyState() hands out: non-zero while held
extern Uint8 buttons;          // what relativeMouse() returns: SDL_BUTTON masks
extern int motionX;            // pixels the next relativeMouse() read reports, then 0
extern int motionY;
extern long keyStateReads;
extern long mouseReads;

constexpr int QUEUE_SIZE = 64;
// Appends an event for the game's next polls; false when the queue is full.
bool queue(const SDL_Event& event);
// As queue(), and the held state changes at once as SDL's event pump changes it: keys
// and buttons go down and up, motion adds to what the next mouse read reports.
bool queueAsSdl(const SDL_Event& event);
// Empties the queue and queues these in order; false when they don't all fit.
bool setQueue(const std::vector<SDL_Event>& events);
int queued();  // events still waiting
void clearQueue();
extern long polls;  // calls of pollEvent, those that returned 0 included

// --- Scripts of passes --------------------------------------------------------------
struct PassInput {
    std::vector<SDLKey> keys;  // held during the whole pass
    int dx = 0;                // relative mouse motion, pixels, for the pass's first read
    int dy = 0;
    Uint8 buttons = 0;              // mouse button mask; bit 0 is the left button
    std::vector<SDL_Event> events;  // drained at the start of the pass, in order
    Uint32 lengthMs = 40;           // the pass's length on the virtual clock, at least 40
};
// Plays the passes from the next poll on; the vector must outlive the run.
void useScript(const std::vector<PassInput>* passes);
long passNumber();   // the current pass, 0 for the first; -1 before it
Uint32 passStart();  // the clock at the start of the current pass
long scriptLength();

// --- Flips ----------------------------------------------------------------------------
extern long flips;
extern SDL_Surface* lastFlipped;
extern int presentEvery;  // hand every n-th flip to `present` as well; 0: none
extern std::function<int(SDL_Surface*)> present;

// --- Hooks (cleared by install) -------------------------------------------------------
extern std::function<void(long polls)> beforePoll;  // before each poll is answered
extern std::function<void(long pass)> onPass;       // a pass begins, its input in place
extern std::function<void(SDL_Surface*)> onFlip;    // each flip, before it is counted

// Resets everything above and puts the fake into `platform`.
void install(Clock kind = Clock::Stepping, Uint32 startMs = 0);

// Events as SDL would queue them.
SDL_Event keyDown(SDLKey key);
SDL_Event keyUp(SDLKey key);
SDL_Event windowClose();
SDL_Event mouseMotion(int dx, int dy);
SDL_Event mouseButton(Uint32 type, Uint8 button);
// An event with nothing but its type set. The type is as wide as the browser build's
// SDL layer has it; SDL 1.2's fit.
SDL_Event ofType(Uint32 type);

}  // namespace fake

#endif
