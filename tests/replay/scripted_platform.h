// A scripted stand-in for the platform table, so that the game's own code (runGame()
// and everything under it) runs headless, repeatably and much faster than real time.
//
// What it offers:
// - PassInput: what one pass of the main loop sees: the keys held, the relative mouse
//   motion and button mask, the events queued for its drain, and its length on the
//   clock. A script is a list of them, one per pass, the first for the first pass.
// - install(script, startMs): puts the scripted answers into `platform`. Restore with
//   `platform = sdlPlatform();` when a test is done with it.
// - Hooks: at every flip (before SDL's own flip runs), at the start of every pass, and
//   before every event poll. Accessors for the clock, the pass number and the delays.
//
// The virtual clock (all values are SDL-style unsigned 32-bit milliseconds):
// - It starts at startMs and stands still while a pass does its work: the pass's first
//   read (frameStart), every read made by its frame (reload and launch timers, the
//   ship and enemy set-up of the Loading pass) all see the pass's start time.
// - Once the frame's work is over, the pace loop's first read moves the clock to the
//   pass's start + its length (40 ms unless the script asks for more; less than 40 is
//   taken as 40) and later reads stay there. So pass n starts at exactly
//   startMs + 40 n, and the next pass's frameStart equals this pass's last pace read.
// - The frame's work is over at its flip; in the two passes that draw nothing, when
//   the title frame has switched to Loading, or when the Loading pass has created the
//   explosion pool (its last step).
// - delay(ms) moves the clock on by ms at once.
// - The clock wraps at 2^32 like SDL's; every comparison is an unsigned difference.
//
// Input rules:
// - A pass begins at its first event poll. Its key states, mouse motion and buttons
//   hold for the whole pass; the motion is reported to the first mouse read of the
//   pass (later reads in it see no motion), and its events are handed out in order.
// - Passes after the end of the script hold nothing; the first of them is handed a
//   window-close event, so every replay ends.
#ifndef QUARVIX_TESTS_REPLAY_SCRIPTED_PLATFORM_H
#define QUARVIX_TESTS_REPLAY_SCRIPTED_PLATFORM_H

#include <SDL.h>

#include <functional>
#include <vector>

namespace scripted {

struct PassInput {
    std::vector<SDLKey> keys;  // held during the whole pass
    int dx = 0;                // relative mouse motion, pixels
    int dy = 0;
    Uint8 buttons = 0;              // mouse button mask; bit 0 is the left button
    std::vector<SDL_Event> events;  // drained at the start of the pass, in order
    Uint32 lengthMs = 40;           // the pass's length on the clock, at least 40
};

// An SDL_KEYDOWN event for the key, as SDL would queue it.
SDL_Event keyDown(SDLKey key);
// The window-close request.
SDL_Event quitEvent();

// Replaces the platform table with the script's answers and resets the clock to startMs.
// Clears every hook.
void install(std::vector<PassInput> script, Uint32 startMs);

// Called at every flip with the display, before SDL's own flip.
void setFlipHook(std::function<void(SDL_Surface*)> hook);
// Called when a pass begins, after its input is in place and before its first event.
void setPassHook(std::function<void(long pass)> hook);
// Called before every answer to an event poll.
void setPollHook(std::function<void()> hook);
// Hands every n-th flip on to SDL's own flip as well (1, the default: every flip; 0:
// none). The game ignores the flip's result and draws into the same surface either
// way; skipping saves time where the library's presentation is slow.
void setLibraryFlipEvery(long n);

Uint32 now();         // the clock
long passNumber();    // the current pass, 0 for the first; -1 before it
Uint32 passStart();   // the clock at the start of the current pass
Uint32 delayedMs();   // all that delay() has been asked for
long flipCount();     // flips so far
long scriptLength();  // passes in the script

}  // namespace scripted

#endif
