/* Included before every source of SDL 1.2 in the browser build (CFLAGS -include; SDL's
   own sources stay as Debian ships them). SDL_stdinc.h lets a platform supply its
   four-byte fill, SDL_memset4, and otherwise uses a Duff's device of single stores;
   the display's clear goes through it. This one is a plain loop, which the compiler
   turns into wasm vector stores, four times fewer. */
#ifndef QUARVIX_WEB_PORT_SDL_FILL_H
#define QUARVIX_WEB_PORT_SDL_FILL_H

/* Fills len four-byte words from dst on with val. */
static inline void quarvixMemset4(void* dst, unsigned int val, unsigned int len) {
    unsigned int* p = (unsigned int*)dst;
    for (unsigned int i = 0; i < len; ++i) {
        p[i] = val;
    }
}
#define SDL_memset4(dst, val, len) quarvixMemset4((dst), (val), (len))

#endif
