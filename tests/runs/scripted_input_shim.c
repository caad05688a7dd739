/* A preload library for the viewer's recording tests: a player's hands from a script,
 * through SDL's own calls, so that the viewer records them through the very table it
 * records a player with (keys, the mouse's motion and button, Escape).
 *
 * Use:  QUARVIX_RUNS_SCRIPT=FILE LD_PRELOAD=<build>/tests/runs/libquarvix_scripted_input.so \
 *       quarvix-runs record ...
 *
 * FILE has one line a spell of passes, "COUNT KEYS DX DY BUTTONS": for COUNT passes the
 * keys are held (KEYS: any of l r u d s for the arrows and space, or - for none), the
 * first mouse read of each pass reports DX, DY pixels of motion, and BUTTONS is the
 * button mask. A line "escape" presses Escape in the pass after the spells above it.
 * Lines starting with # are comments. After the script nothing is held.
 *
 * A pass is counted as SDL's queue found empty: the game drains it once a pass before
 * it reads the input. SDL_GetKeyState answers a copy of SDL's states with the script's
 * keys held; SDL_GetRelativeMouseState and SDL_PollEvent as said; the rest is SDL's. */
#define _GNU_SOURCE
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/support/sdl_interpose.h"

#define MAX_SPELLS 4096

typedef Uint8* (*GetKeyStateFn)(int*);
typedef int (*PollEventFn)(SDL_Event*);
typedef Uint8 (*GetRelativeMouseStateFn)(int*, int*);

struct Spell {
    long first; /* the spell's first pass, 1 for the first pass */
    long count;
    Uint8 keys[5]; /* left, right, up, down, space */
    int dx, dy;
    Uint8 buttons;
};

static struct Spell spells[MAX_SPELLS];
static int spellCount = -1; /* -1: not read yet */
static long escapePass = -1;
static long drains = 0;      /* empty polls so far: the pass whose input is read */
static long motionPass = -1; /* the pass whose motion has been reported */
static Uint8 keysCopy[SDLK_LAST];
static const SDLKey SPELL_KEYS[5] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE};

static void readScript(void) {
    spellCount = 0;
    const char* path = getenv("QUARVIX_RUNS_SCRIPT");
    FILE* file = path != NULL ? fopen(path, "r") : NULL;
    if (file == NULL) {
        fprintf(stderr, "scripted_input_shim: no script in QUARVIX_RUNS_SCRIPT\n");
        abort();
    }
    char line[256];
    long next = 1;
    while (fgets(line, sizeof line, file) != NULL) {
        if (line[0] == '#' || line[0] == '\n') {
            continue;
        }
        if (strncmp(line, "escape", 6) == 0) {
            escapePass = next;
            continue;
        }
        struct Spell s;
        char keys[16];
        int buttons = 0;
        memset(&s, 0, sizeof s);
        if (sscanf(line, "%ld %15s %d %d %d", &s.count, keys, &s.dx, &s.dy, &buttons) != 5 ||
            spellCount == MAX_SPELLS) {
            fprintf(stderr, "scripted_input_shim: bad line: %s", line);
            abort();
        }
        s.first = next;
        s.buttons = (Uint8)buttons;
        s.keys[0] = strchr(keys, 'l') != NULL;
        s.keys[1] = strchr(keys, 'r') != NULL;
        s.keys[2] = strchr(keys, 'u') != NULL;
        s.keys[3] = strchr(keys, 'd') != NULL;
        s.keys[4] = strchr(keys, 's') != NULL;
        spells[spellCount++] = s;
        next += s.count;
    }
    fclose(file);
}

static const struct Spell* spellNow(void) {
    if (spellCount < 0) {
        readScript();
    }
    for (int i = 0; i < spellCount; ++i) {
        if (drains >= spells[i].first && drains < spells[i].first + spells[i].count) {
            return &spells[i];
        }
    }
    return NULL;
}

Uint8* SDL_GetKeyState(int* numkeys) {
    static GetKeyStateFn real;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_GetKeyState", "scripted_input_shim");
    }
    int count = 0;
    const Uint8* keys = real(&count);
    memset(keysCopy, 0, sizeof keysCopy);
    memcpy(keysCopy, keys, (size_t)(count < SDLK_LAST ? count : SDLK_LAST));
    const struct Spell* s = spellNow();
    for (int i = 0; s != NULL && i < 5; ++i) {
        if (s->keys[i]) {
            keysCopy[SPELL_KEYS[i]] = 1;
        }
    }
    if (numkeys != NULL) {
        *numkeys = SDLK_LAST;
    }
    return keysCopy;
}

Uint8 SDL_GetRelativeMouseState(int* x, int* y) {
    static GetRelativeMouseStateFn real;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_GetRelativeMouseState", "scripted_input_shim");
    }
    real(NULL, NULL);
    const struct Spell* s = spellNow();
    const int first = motionPass != drains;
    motionPass = drains;
    if (x != NULL) {
        *x = s != NULL && first ? s->dx : 0;
    }
    if (y != NULL) {
        *y = s != NULL && first ? s->dy : 0;
    }
    return s != NULL ? s->buttons : 0;
}

int SDL_PollEvent(SDL_Event* event) {
    static PollEventFn real;
    if (real == NULL) {
        quarvixFindNext(&real, "SDL_PollEvent", "scripted_input_shim");
    }
    if (spellCount < 0) {
        readScript();
    }
    if (drains + 1 == escapePass) {
        escapePass = -1;
        memset(event, 0, sizeof *event);
        event->type = SDL_KEYDOWN;
        event->key.state = SDL_PRESSED;
        event->key.keysym.sym = SDLK_ESCAPE;
        return 1;
    }
    if (real(event) != 0) {
        return 1;
    }
    ++drains;
    return 0;
}
