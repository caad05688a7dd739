/* What every stand-in for an SDL function shares, the unit tests' link-time spy and
 * the preload shims alike: finding the definition that comes after ours, and refusing
 * the display mode the way SDL does (null, with the reason as SDL's error), which no
 * driver here ever does by itself. A C header, for the C shim as well. */
#ifndef QUARVIX_TESTS_SUPPORT_SDL_INTERPOSE_H
#define QUARVIX_TESTS_SUPPORT_SDL_INTERPOSE_H

#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Stores the next definition of name into *slot, a function pointer, or aborts
 * naming who asked. The copy through memcpy is POSIX's way from dlsym's object
 * pointer to a function pointer. */
static inline void quarvixFindNext(void* slot, const char* name, const char* who) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        fprintf(stderr, "%s: no %s after ours\n", who, name);
        abort();
    }
    memcpy(slot, &f, sizeof f);
}

/* SDL_SetVideoMode's answer when the mode is refused for the reason why. */
static inline SDL_Surface* quarvixRefuseVideoMode(const char* why) {
    SDL_SetError("%s", why);
    return NULL;
}

#endif
