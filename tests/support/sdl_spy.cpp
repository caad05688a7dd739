// The SDL spy's stand-ins (see sdl_spy.h); each hands over to SDL's own.
#include "tests/support/sdl_spy.h"

#include <SDL.h>

#include "tests/support/sdl_interpose.h"

// Records and counts chosen SDL calls on their way to the definition that dlsym finds next, which
// each function looks up on its first call. Shell calls leave words in a string, blits and locks
// raise counters, and a mode request first consults refuseVideoMode. This state is global and
// outlives a test, so a test resets it before the stretch it looks at and nulls refuseVideoMode
// itself, as neither reset does.
std::string sdlShellCalls;
const char* refuseVideoMode = nullptr;
SdlCallCounts sdlCallCounts = {0, 0, 0};

void resetSdlShellCalls() {
    sdlShellCalls.clear();
}

void resetSdlCallCounts() {
    sdlCallCounts = SdlCallCounts{0, 0, 0};
}

namespace {

template <typename Function>
Function sdlOwn(const char* name) {
    Function f = nullptr;
    quarvixFindNext(&f, name, "the SDL spy");
    return f;
}

void record(const char* word) {
    if (!sdlShellCalls.empty()) {
        sdlShellCalls += ' ';
    }
    sdlShellCalls += word;
}

// Shared by the three counted functions, so a lock made inside a blit is hidden just as one made
// inside an unlock.
int depth = 0;

template <typename Call>
auto countedCall(int& counter, Call call) {
    if (depth == 0) {
        ++counter;
    }
    ++depth;
    // The destructor lowers depth once call() has run, so one return statement serves calls with a
    // result and the void unlock alike.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    return call();
}

}  // namespace

extern "C" {

int SDL_ShowCursor(int toggle) {
    using ShowCursor = int (*)(int);
    static const ShowCursor own = sdlOwn<ShowCursor>("SDL_ShowCursor");
    record(toggle == SDL_ENABLE    ? "cursor-on"
           : toggle == SDL_DISABLE ? "cursor-off"
                                   : "cursor-query");
    // Appended directly, not through record(), as it belongs to the same entry: "cursor-on (video
    // down)".
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        sdlShellCalls += " (video down)";
    }
    return own(toggle);
}

void SDL_Quit() {
    using Quit = void (*)();
    static const Quit own = sdlOwn<Quit>("SDL_Quit");
    record("quit");
    own();
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags) {
    using SetVideoMode = SDL_Surface* (*)(int, int, int, Uint32);
    static const SetVideoMode own = sdlOwn<SetVideoMode>("SDL_SetVideoMode");
    // A refusal returns before SDL's own function runs, so a display already open stays as it was.
    if (refuseVideoMode != nullptr) {
        return quarvixRefuseVideoMode(refuseVideoMode);
    }
    return own(width, height, bpp, flags);
}

int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    using Blit = int (*)(SDL_Surface*, SDL_Rect*, SDL_Surface*, SDL_Rect*);
    static const Blit own = sdlOwn<Blit>("SDL_UpperBlit");
    return countedCall(sdlCallCounts.blits, [&] { return own(src, srcrect, dst, dstrect); });
}

int SDL_LockSurface(SDL_Surface* surface) {
    using Lock = int (*)(SDL_Surface*);
    static const Lock own = sdlOwn<Lock>("SDL_LockSurface");
    return countedCall(sdlCallCounts.locks, [&] { return own(surface); });
}

void SDL_UnlockSurface(SDL_Surface* surface) {
    using Unlock = void (*)(SDL_Surface*);
    static const Unlock own = sdlOwn<Unlock>("SDL_UnlockSurface");
    countedCall(sdlCallCounts.unlocks, [&] { own(surface); });
}

}  // extern "C"
