/* A preload library for tests of the real binary: lets a headless run hold keys
 * and press keys at chosen passes, without a window or a keyboard.
 *
 * Use:  LD_PRELOAD=<build>/tests/support/libquarvix_hold_space.so quarvix
 *   (CMake target quarvix_hold_space; a tests/cli script finds it as
 *    "$(dirname "$BINARY")/tests/support/libquarvix_hold_space.so").
 *
 * SDL_GetKeyState is interposed: it returns a copy of SDL's key states in which the
 * keys of QUARVIX_SHIM_HOLD are held. QUARVIX_SHIM_HOLD is a comma-separated list of
 * SDLK_* numbers; unset means "32" (space, which takes the game past the title and
 * fires); set and empty holds nothing. QUARVIX_SHIM_HOLD_FROM=PASS holds them only
 * from that main-loop pass on (default 1), so that the title is drawn before.
 * SDL's own array is left untouched.
 *
 * SDL_PollEvent is interposed: QUARVIX_SHIM_KEYDOWNS="PASS:SYM[,PASS:SYM...]" makes
 * the first polls of main-loop pass PASS (1 for the first pass) return an
 * SDL_KEYDOWN of key SYM before SDL's own queue, e.g. "3:27" presses Escape in the
 * third pass and "2:286,2:286" presses F5 twice in the second. A pass is counted
 * as ended by every poll that finds the queue empty, as the game drains it once a
 * pass. Everything else goes to SDL unchanged.
 *
 * QUARVIX_SHIM_CLOCK=reads makes SDL_GetTicks a clock of its own that moves 1 ms on
 * every read, from 0: the game's busy-wait of 40 ms a pass then ends after 40 reads
 * instead of burning 40 ms of a core, and a pass still lasts 40 ms of game time.
 * For runs that check what the game does with its input, not its pace, hundreds of
 * times over; unset, SDL's own clock answers.
 *
 * QUARVIX_SHIM_FAIL_VIDEO_MODE=1 makes SDL_SetVideoMode fail with the SDL error text
 * "refused by the test shim", for the game's fatal path there.
 *
 * Works with classic SDL 1.2 and with sdl12-compat: the game calls these functions
 * through the dynamic linker, and the real ones are found with RTLD_NEXT. With a
 * sanitizer build, also set ASAN_OPTIONS=verify_asan_link_order=0. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/support/sdl_interpose.h"

#define MAX_KEYDOWNS 64

typedef Uint8* (*GetKeyStateFn)(int*);
typedef int (*PollEventFn)(SDL_Event*);
typedef SDL_Surface* (*SetVideoModeFn)(int, int, int, Uint32);
typedef Uint32 (*GetTicksFn)(void);

static Uint8 heldCopy[SDLK_LAST];
static int heldKeys[SDLK_LAST];
static int heldCount = -1; /* -1: QUARVIX_SHIM_HOLD not read yet */
static long holdFrom = 1;

static struct {
    long pass;
    int sym;
    int sent;
} keydowns[MAX_KEYDOWNS];
static int keydownCount = -1; /* -1: QUARVIX_SHIM_KEYDOWNS not read yet */
static long pass = 1;

static void findReal(void* slot, const char* name) {
    quarvixFindNext(slot, name, "hold_space_shim");
}

static void readHeld(void) {
    const char* list = getenv("QUARVIX_SHIM_HOLD");
    const char* from = getenv("QUARVIX_SHIM_HOLD_FROM");
    heldCount = 0;
    if (from != NULL) {
        holdFrom = strtol(from, NULL, 10);
    }
    if (list == NULL) {
        list = "32";
    }
    while (*list != '\0') {
        char* end;
        const long sym = strtol(list, &end, 10);
        if (end == list || sym <= 0 || sym >= SDLK_LAST) {
            fprintf(stderr, "hold_space_shim: bad QUARVIX_SHIM_HOLD\n");
            abort();
        }
        heldKeys[heldCount++] = (int)sym;
        list = *end == ',' ? end + 1 : end;
    }
}

static void readKeydowns(void) {
    const char* list = getenv("QUARVIX_SHIM_KEYDOWNS");
    keydownCount = 0;
    while (list != NULL && *list != '\0') {
        char* end;
        const long when = strtol(list, &end, 10);
        if (end == list || *end != ':' || when < 1 || keydownCount == MAX_KEYDOWNS) {
            fprintf(stderr, "hold_space_shim: bad QUARVIX_SHIM_KEYDOWNS\n");
            abort();
        }
        list = end + 1;
        const long sym = strtol(list, &end, 10);
        if (end == list || sym <= 0 || sym >= SDLK_LAST) {
            fprintf(stderr, "hold_space_shim: bad QUARVIX_SHIM_KEYDOWNS\n");
            abort();
        }
        keydowns[keydownCount].pass = when;
        keydowns[keydownCount].sym = (int)sym;
        keydowns[keydownCount].sent = 0;
        ++keydownCount;
        list = *end == ',' ? end + 1 : end;
    }
}

Uint8* SDL_GetKeyState(int* numkeys) {
    static GetKeyStateFn real = NULL;
    if (real == NULL) {
        findReal(&real, "SDL_GetKeyState");
    }
    if (heldCount < 0) {
        readHeld();
    }
    int count = 0;
    const Uint8* state = real(&count);
    if (count > SDLK_LAST) {
        count = SDLK_LAST;
    }
    memset(heldCopy, 0, sizeof heldCopy);
    if (state != NULL && count > 0) {
        memcpy(heldCopy, state, (size_t)count);
    }
    for (int i = 0; i < heldCount && pass >= holdFrom; ++i) {
        heldCopy[heldKeys[i]] = 1;
    }
    if (numkeys != NULL) {
        *numkeys = SDLK_LAST;
    }
    return heldCopy;
}

int SDL_PollEvent(SDL_Event* event) {
    static PollEventFn real = NULL;
    if (real == NULL) {
        findReal(&real, "SDL_PollEvent");
    }
    if (keydownCount < 0) {
        readKeydowns();
    }
    for (int i = 0; i < keydownCount; ++i) {
        if (keydowns[i].pass == pass && !keydowns[i].sent) {
            if (event != NULL) {
                keydowns[i].sent = 1;
                memset(event, 0, sizeof *event);
                event->type = SDL_KEYDOWN;
                event->key.state = SDL_PRESSED;
                event->key.keysym.sym = (SDLKey)keydowns[i].sym;
            }
            return 1;
        }
    }
    const int got = real(event);
    if (got == 0) {
        ++pass;
    }
    return got;
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    static SetVideoModeFn real = NULL;
    const char* fail = getenv("QUARVIX_SHIM_FAIL_VIDEO_MODE");
    if (fail != NULL && strcmp(fail, "1") == 0) {
        return quarvixRefuseVideoMode("refused by the test shim");
    }
    if (real == NULL) {
        findReal(&real, "SDL_SetVideoMode");
    }
    return real(width, height, bpp, flags);
}

Uint32 SDL_GetTicks(void) {
    static GetTicksFn real = NULL;
    static int ownClock = -1; /* -1: QUARVIX_SHIM_CLOCK not read yet */
    static Uint32 now = 0;
    if (ownClock < 0) {
        const char* clock = getenv("QUARVIX_SHIM_CLOCK");
        ownClock = clock != NULL && strcmp(clock, "reads") == 0;
    }
    if (ownClock) {
        /* Atomic: SDL's own threads may read the clock too. */
        return __atomic_add_fetch(&now, 1, __ATOMIC_RELAXED);
    }
    if (real == NULL) {
        findReal(&real, "SDL_GetTicks");
    }
    return real();
}
