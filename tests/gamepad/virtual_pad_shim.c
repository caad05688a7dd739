/* A preload library for tests of the real binary: a gamepad that the test plays,
 * through SDL's own joystick code, on a machine without input devices, and a log of
 * what each flipped frame showed.
 *
 * The pad, on either SDL 1.2 library:
 *   sdl12-compat: SDL2's virtual joystick (tests/support/sdl2_virtual_pad.h),
 *     attached in our SDL_Init before the game's (sdl12-compat looks for pads only
 *     there).
 *     QUARVIX_PAD_TYPE=controller attaches it as a game controller (15 buttons in
 *     SDL2's game-controller order, 6 axes, no hat), for SDL12COMPAT_USE_GAME_CONTROLLERS;
 *     otherwise it is a plain joystick of 2 axes, 15 buttons and 1 hat.
 *   classic SDL: a pipe, named to SDL as SDL_JOYSTICK_DEVICE=/proc/self/fd/N (set in
 *     our SDL_Init); ioctl answers JSIOCGAXES, JSIOCGBUTTONS and JSIOCGNAME for any
 *     descriptor of that pipe. The name "Analog 2-axis 15-button 1-hat" makes SDL
 *     read axes 2 and 3 as the hat. The pad's changes are written as js_event records.
 *
 * QUARVIX_PAD_REFUSE=1 makes SDL_InitSubSystem refuse the joysticks, as SDL does
 * when it can't start them.
 *
 * QUARVIX_PAD_SCRIPT="FLIP:CONTROL=VALUE[,CONTROL=VALUE...][;FLIP:...]" changes the
 * pad right after flip FLIP (1 for the first), so the game sees it in its next pass.
 * CONTROL is x or y (the left stick, -32767 to 32767), hat (SDL_HAT_* bits) or bN
 * (button N, 0 or 1). Every change is sent after the game has set up, which the
 * first flip proves: classic SDL's event-state calls discard what is queued.
 *
 * QUARVIX_PAD_LOG=FILE gets one line a flip of the game's (SDL's own don't count):
 *   flip N ticks T ship X Y shot S
 * T the tick count at the flip (as the game's SDL_GetTicks answers, through any shim
 * after this one), X Y the place of the last blit of the ship's picture (32 x 29)
 * since the last flip, or "- -" (the title), S 1 when a bullet's picture (2 x 6) was
 * drawn where a shot of this frame starts: 8 pixels above its first place, over the
 * ship's middle (ship.x + 15, ship.y - 6 - 8). */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/sdl2_virtual_pad.h"
#include "tests/support/sdl_interpose.h"

#define WHO "virtual_pad_shim"
#define PAD_NAME "Analog 2-axis 15-button 1-hat"
#define PAD_AXES 2
#define PAD_BUTTONS 15
#define SHIP_W 32
#define SHIP_H 29
#define BULLET_W 2
#define BULLET_H 6

static QuarvixSdl2 sdl2;
static void* virtualPad = NULL; /* SDL2's joystick, on sdl12-compat */
static int pipeRead = -1, pipeWrite = -1;
static ino_t pipeInode = 0;

static long flips = 0;
static FILE* logFile = NULL;
static int shipX = -1, shipY = -1, shipSeen = 0;
static int shotSeen = 0;
static SDL_Rect bulletBlits[64];
static int bulletCount = 0;

static void fail(const char* what) {
    fprintf(stderr, WHO ": %s\n", what);
    abort();
}

static void attachVirtual(void* library) {
    const char* type = getenv("QUARVIX_PAD_TYPE");
    const int controller = type != NULL && strcmp(type, "controller") == 0;
    QuarvixVirtualDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.version = QUARVIX_SDL2_VIRTUAL_DESC_VERSION;
    desc.type = controller ? QUARVIX_SDL2_TYPE_GAMECONTROLLER : QUARVIX_SDL2_TYPE_UNKNOWN;
    desc.naxes = controller ? 6 : PAD_AXES;
    desc.nbuttons = PAD_BUTTONS;
    desc.nhats = controller ? 0 : 1;
    desc.name = controller ? "Quarvix test controller" : PAD_NAME;
    virtualPad = quarvixAttachVirtualPad(&sdl2, library, &desc, WHO);
}

static void makePipe(void) {
    int ends[2];
    struct stat st;
    char path[64];
    if (pipe(ends) != 0 || fstat(ends[0], &st) != 0) {
        fail("no pipe");
    }
    pipeRead = ends[0];
    pipeWrite = ends[1];
    pipeInode = st.st_ino;
    snprintf(path, sizeof path, "/proc/self/fd/%d", pipeRead);
    setenv("SDL_JOYSTICK_DEVICE", path, 1);
}

int SDL_Init(Uint32 flags) {
    static int (*real)(Uint32) = NULL;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_Init", WHO);
        void* sdl2Library = quarvixLoadedSdl2();
        if (sdl2Library != NULL) {
            attachVirtual(sdl2Library);
        } else {
            makePipe();
        }
        const char* log = getenv("QUARVIX_PAD_LOG");
        if (log != NULL && (logFile = fopen(log, "w")) == NULL) {
            fail("can't write QUARVIX_PAD_LOG");
        }
    }
    return real(flags);
}

/* QUARVIX_PAD_REFUSE=1: SDL can't start its joysticks, with the pad there all the same. */
int SDL_InitSubSystem(Uint32 flags) {
    static int (*real)(Uint32) = NULL;
    const char* refuse = getenv("QUARVIX_PAD_REFUSE");
    if (refuse != NULL && strcmp(refuse, "1") == 0 && (flags & SDL_INIT_JOYSTICK) != 0) {
        SDL_SetError("joysticks refused by the test shim");
        return -1;
    }
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_InitSubSystem", WHO);
    }
    return real(flags);
}

static int isPadPipe(int fd) {
    struct stat st;
    return pipeRead >= 0 && fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && st.st_ino == pipeInode;
}

int ioctl(int fd, unsigned long request, ...) {
    static int (*real)(int, unsigned long, void*) = NULL;
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (!isPadPipe(fd)) {
        if (real == NULL) {
            quarvixFindNext(&real, "ioctl", WHO);
        }
        return real(fd, request, argument);
    }
    if (request == JSIOCGAXES) {
        *(Uint8*)argument = PAD_AXES + 2; /* and the hat's two */
        return 0;
    }
    if (request == JSIOCGBUTTONS) {
        *(Uint8*)argument = PAD_BUTTONS;
        return 0;
    }
    if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0))) {
        const size_t room = _IOC_SIZE(request);
        const size_t length = strlen(PAD_NAME) + 1 <= room ? strlen(PAD_NAME) + 1 : room;
        memcpy(argument, PAD_NAME, length);
        return (int)length;
    }
    errno = ENOTTY;
    return -1;
}

static void sendEvent(Uint8 type, Uint8 number, Sint16 value) {
    struct js_event e;
    e.time = (Uint32)flips;
    e.value = value;
    e.type = type;
    e.number = number;
    if (write(pipeWrite, &e, sizeof e) != (ssize_t)sizeof e) {
        fail("can't write the pad's pipe");
    }
}

/* The hat on classic SDL: axes 2 and 3, each -32767, 0 or 32767. */
static void sendHat(int bits) {
    const int x = (bits & SDL_HAT_LEFT) ? -32767 : (bits & SDL_HAT_RIGHT) ? 32767 : 0;
    const int y = (bits & SDL_HAT_UP) ? -32767 : (bits & SDL_HAT_DOWN) ? 32767 : 0;
    sendEvent(JS_EVENT_AXIS, PAD_AXES, (Sint16)x);
    sendEvent(JS_EVENT_AXIS, PAD_AXES + 1, (Sint16)y);
}

static void setControl(const char* name, long value) {
    const int axis = strcmp(name, "x") == 0 ? 0 : strcmp(name, "y") == 0 ? 1 : -1;
    if (axis >= 0) {
        if (virtualPad != NULL) {
            sdl2.setAxis(virtualPad, axis, (Sint16)value);
        } else {
            sendEvent(JS_EVENT_AXIS, (Uint8)axis, (Sint16)value);
        }
    } else if (strcmp(name, "hat") == 0) {
        if (virtualPad != NULL) {
            sdl2.setHat(virtualPad, 0, (Uint8)value);
        } else {
            sendHat((int)value);
        }
    } else if (name[0] == 'b') {
        const int button = atoi(name + 1);
        if (virtualPad != NULL) {
            sdl2.setButton(virtualPad, button, (Uint8)value);
        } else {
            sendEvent(JS_EVENT_BUTTON, (Uint8)button, (Sint16)value);
        }
    } else {
        fail("bad QUARVIX_PAD_SCRIPT control");
    }
}

/* Plays the script's changes due after this flip. */
static void playScript(void) {
    const char* script = getenv("QUARVIX_PAD_SCRIPT");
    while (script != NULL && *script != '\0') {
        char* end;
        const long when = strtol(script, &end, 10);
        if (end == script || *end != ':') {
            fail("bad QUARVIX_PAD_SCRIPT");
        }
        script = end + 1;
        while (*script != '\0' && *script != ';') {
            char name[8];
            size_t n = 0;
            while (script[n] != '=' && script[n] != '\0' && n < sizeof name - 1) {
                name[n] = script[n];
                ++n;
            }
            name[n] = '\0';
            if (script[n] != '=') {
                fail("bad QUARVIX_PAD_SCRIPT");
            }
            const long value = strtol(script + n + 1, &end, 10);
            if (when == flips) {
                setControl(name, value);
            }
            script = *end == ',' ? end + 1 : end;
        }
        if (*script == ';') {
            ++script;
        }
    }
}

/* Whether the caller at that address is SDL itself: classic SDL flips a double-
 * buffered display inside SDL_SetVideoMode, which is no frame of the game's. */
static int calledFromSdl(const void* caller) {
    Dl_info info;
    return dladdr(caller, &info) != 0 && info.dli_fname != NULL &&
           strstr(info.dli_fname, "libSDL") != NULL;
}

int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    static int (*real)(SDL_Surface*, SDL_Rect*, SDL_Surface*, SDL_Rect*) = NULL;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_UpperBlit", WHO);
    }
    if (src != NULL && dstrect != NULL && srcrect == NULL &&
        !calledFromSdl(__builtin_return_address(0))) {
        if (src->w == SHIP_W && src->h == SHIP_H) {
            shipX = dstrect->x;
            shipY = dstrect->y;
            shipSeen = 1;
        } else if (src->w == BULLET_W && src->h == BULLET_H && bulletCount < 64) {
            bulletBlits[bulletCount++] = *dstrect;
        }
    }
    return real(src, srcrect, dst, dstrect);
}

int SDL_Flip(SDL_Surface* screen) {
    static int (*real)(SDL_Surface*) = NULL;
    static Uint32 (*ticks)(void) = NULL;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_Flip", WHO);
        quarvixFindNext(&ticks, "SDL_GetTicks", WHO);
    }
    const int status = real(screen);
    if (calledFromSdl(__builtin_return_address(0))) {
        return status;
    }
    ++flips;
    shotSeen = 0;
    for (int i = 0; i < bulletCount && shipSeen; ++i) {
        /* The ship is drawn after the bullets: its place is this frame's. */
        if (bulletBlits[i].x == shipX + SHIP_W / 2 - BULLET_W / 2 &&
            bulletBlits[i].y == shipY - BULLET_H - 8) {
            shotSeen = 1;
        }
    }
    if (logFile != NULL) {
        if (shipSeen) {
            fprintf(logFile, "flip %ld ticks %lu ship %d %d shot %d\n", flips,
                    (unsigned long)ticks(), shipX, shipY, shotSeen);
        } else {
            fprintf(logFile, "flip %ld ticks %lu ship - - shot 0\n", flips, (unsigned long)ticks());
        }
        fflush(logFile);
    }
    shipSeen = 0;
    bulletCount = 0;
    playScript();
    return status;
}
