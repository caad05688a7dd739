/* SDL2's virtual joystick, reached from a program built against SDL 1.2 while
 * sdl12-compat is the SDL 1.2 it runs on: SDL2's functions are found in the SDL2
 * that sdl12-compat has loaded (dlopen RTLD_NOLOAD, dlsym), as SDL2's headers and
 * names clash with SDL 1.2's. For the preload of tests/gamepad and the soak's pad
 * frames; a C header, for the C shim as well. Attach before SDL_Init: sdl12-compat
 * looks for pads only there. */
#ifndef QUARVIX_TESTS_SUPPORT_SDL2_VIRTUAL_PAD_H
#define QUARVIX_TESTS_SUPPORT_SDL2_VIRTUAL_PAD_H

#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* SDL_VirtualJoystickDesc as SDL2 2.26 declares it. */
typedef struct {
    Uint16 version;
    Uint16 type;
    Uint16 naxes;
    Uint16 nbuttons;
    Uint16 nhats;
    Uint16 vendor_id;
    Uint16 product_id;
    Uint16 padding;
    Uint32 button_mask;
    Uint32 axis_mask;
    const char* name;
    void* userdata;
    void (*Update)(void*);
    void (*SetPlayerIndex)(void*, int);
    int (*Rumble)(void*, Uint16, Uint16);
    int (*RumbleTriggers)(void*, Uint16, Uint16);
    int (*SetLED)(void*, Uint8, Uint8, Uint8);
    int (*SendEffect)(void*, const void*, int);
} QuarvixVirtualDesc;

#define QUARVIX_SDL2_VIRTUAL_DESC_VERSION 1
#define QUARVIX_SDL2_TYPE_UNKNOWN 0
#define QUARVIX_SDL2_TYPE_GAMECONTROLLER 1
#define QUARVIX_SDL2_INIT_JOYSTICK 0x200u

typedef struct {
    int (*initSubSystem)(Uint32);
    int (*attachVirtualEx)(const QuarvixVirtualDesc*);
    void* (*open)(int);
    int (*setAxis)(void*, int, Sint16);
    int (*setButton)(void*, int, Uint8);
    int (*setHat)(void*, int, Uint8);
    const char* (*getError)(void);
} QuarvixSdl2;

/* The SDL2 that sdl12-compat loaded, or null when SDL 1.2 is the classic one. */
static inline void* quarvixLoadedSdl2(void) {
    return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
}

static inline void quarvixFindSdl2(void* slot, void* library, const char* name, const char* who) {
    void* f = dlsym(library, name);
    if (f == NULL) {
        fprintf(stderr, "%s: SDL2 has no %s\n", who, name);
        abort();
    }
    memcpy(slot, &f, sizeof f);
}

/* Fills sdl2 from library, starts SDL2's joysticks, attaches a pad as desc says and
 * opens it; the pad, to be set with sdl2's setters. Aborts naming who on failure. */
static inline void* quarvixAttachVirtualPad(QuarvixSdl2* sdl2, void* library,
                                            const QuarvixVirtualDesc* desc, const char* who) {
    quarvixFindSdl2(&sdl2->initSubSystem, library, "SDL_InitSubSystem", who);
    quarvixFindSdl2(&sdl2->attachVirtualEx, library, "SDL_JoystickAttachVirtualEx", who);
    quarvixFindSdl2(&sdl2->open, library, "SDL_JoystickOpen", who);
    quarvixFindSdl2(&sdl2->setAxis, library, "SDL_JoystickSetVirtualAxis", who);
    quarvixFindSdl2(&sdl2->setButton, library, "SDL_JoystickSetVirtualButton", who);
    quarvixFindSdl2(&sdl2->setHat, library, "SDL_JoystickSetVirtualHat", who);
    quarvixFindSdl2(&sdl2->getError, library, "SDL_GetError", who);
    if (sdl2->initSubSystem(QUARVIX_SDL2_INIT_JOYSTICK) != 0) {
        fprintf(stderr, "%s: SDL2's joysticks: %s\n", who, sdl2->getError());
        abort();
    }
    const int index = sdl2->attachVirtualEx(desc);
    void* pad = index >= 0 ? sdl2->open(index) : NULL;
    if (pad == NULL) {
        fprintf(stderr, "%s: SDL2's virtual joystick: %s\n", who, sdl2->getError());
        abort();
    }
    return pad;
}

#endif
