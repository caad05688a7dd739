/* A preload library that plants one memory fault when the game calls SDL_Init, so
 * that a test can show memcheck finds it in that run, and in that run alone.
 * QUARVIX_PLANT_FAULT chooses it: "leak" (a block definitely lost), "read" (an
 * invalid read past a block's end), "uninitialised" (a branch on a value never
 * written) or "hang" (no end; for the time limit). Unset, SDL_Init is SDL's. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*InitFn)(Uint32);

/* Volatile, so that no compiler drops the faults as dead code. */
static char* volatile lost;
static volatile char sink;

static void plant(const char* fault) {
    if (strcmp(fault, "leak") == 0) {
        lost = malloc(48);
        lost = NULL;
    } else if (strcmp(fault, "read") == 0) {
        char* volatile block = malloc(8);
        sink = block[8];
        free(block);
    } else if (strcmp(fault, "uninitialised") == 0) {
        int* volatile value = malloc(sizeof *value);
        if (*value == 12345)
            sink = 1;
        free(value);
    } else if (strcmp(fault, "hang") == 0) {
        for (;;)
            pause();
    }
}

int SDL_Init(Uint32 flags) {
    static InitFn real = NULL;
    if (real == NULL)
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_Init");
    const char* fault = getenv("QUARVIX_PLANT_FAULT");
    if (fault != NULL)
        plant(fault);
    return real(flags);
}
