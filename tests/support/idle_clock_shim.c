/* A preload library for tests of the real binary on SDL's own clock: the game holds
 * each pass by reading SDL_GetTicks until 40 ms have gone, which keeps a core busy
 * for as long as the run lasts. Here a read that finds the same millisecond as the
 * previous read in that thread sleeps a quarter of a millisecond and reads again,
 * once: the wait then waits idle, while every value the game sees is one SDL's clock
 * gave, so its pace is still SDL's clock (a wait may end up to a quarter of a
 * millisecond and a wake-up later than it would have).
 *
 * Use:  LD_PRELOAD=<build>/tests/support/libquarvix_idle_clock.so quarvix
 *   (CMake target quarvix_idle_clock, next to libquarvix_hold_space.so).
 *
 * With the hold shim, list this one after it:
 *   LD_PRELOAD=<...>/libquarvix_hold_space.so:<...>/libquarvix_idle_clock.so
 * The game's reads then reach the hold shim first, which answers from its own clock
 * when QUARVIX_SHIM_CLOCK=reads asks for it (never the same millisecond twice: this
 * shim has nothing to do), and otherwise passes the read on to the next definition,
 * found with RTLD_NEXT: this shim's, which passes it on to SDL's. (Listed the other
 * way round the reads still reach SDL, but this shim would sit in front of the hold
 * shim's own clock.)
 *
 * Works with classic SDL 1.2 and with sdl12-compat (both are reached through the
 * dynamic linker), under memcheck, and beside a sanitizer build with
 * ASAN_OPTIONS=verify_asan_link_order=0. */
#define _GNU_SOURCE
#include <SDL.h>
#include <time.h>

#include "tests/support/sdl_interpose.h"

typedef Uint32 (*GetTicksFn)(void);

/* SDL's own threads may read the clock too: each thread compares with its own last
 * read, and the real function is found once, for every thread. */
static GetTicksFn real;
static __thread Uint32 lastRead;
static __thread int hasRead;

static GetTicksFn realGetTicks(void) {
    GetTicksFn found = __atomic_load_n(&real, __ATOMIC_ACQUIRE);
    if (found == NULL) {
        quarvixFindNext(&found, "SDL_GetTicks", "idle_clock_shim");
        __atomic_store_n(&real, found, __ATOMIC_RELEASE);
    }
    return found;
}

Uint32 SDL_GetTicks(void) {
    const GetTicksFn ticks = realGetTicks();
    Uint32 now = ticks();
    if (hasRead && now == lastRead) {
        const struct timespec nap = {0, 250000};
        nanosleep(&nap, NULL);
        now = ticks();
    }
    lastRead = now;
    hasRead = 1;
    return now;
}
