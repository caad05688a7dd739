// Counting stand-ins for three SDL functions; each hands over to SDL's own.
#include "tests/unit/wave_sdl_spy.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

SdlCallCounts sdlCallCounts = {0, 0, 0};

void resetSdlCallCounts() {
    sdlCallCounts = SdlCallCounts{0, 0, 0};
}

namespace {

// SDL's own definition of name, found after ours in the search order.
template <typename Function>
Function sdlOwn(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::printf("the SDL call spy can't find %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

// Calls SDL makes to these functions from inside one of them (re-encoding a surface
// on unlock locks it, for one) are SDL's own business and are not counted.
int depth = 0;

template <typename Call>
auto countedCall(int& counter, Call call) {
    if (depth == 0) {
        ++counter;
    }
    ++depth;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    return call();
}

}  // namespace

extern "C" {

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
