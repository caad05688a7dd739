// Recording stand-ins for SDL_ShowCursor and SDL_Quit, and a refusing one for
// SDL_SetVideoMode; each hands over to SDL's own.
#include "tests/unit/shell_sdl_spy.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// Defines functions under SDL's own names, so the program's calls land here first and are then
// passed on to the real ones. Cursor and quit calls are logged as words in call order until the
// log is reset, while a non-null refusal text makes setting the video mode fail.
std::string sdlShellCalls;
const char* refuseVideoMode = nullptr;

void resetSdlShellCalls() {
    sdlShellCalls.clear();
}

namespace {

template <typename Function>
Function sdlOwn(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (symbol == nullptr) {
        std::printf("the SDL shell spy can't find %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(symbol);
}

void record(const char* word) {
    if (!sdlShellCalls.empty()) {
        sdlShellCalls += ' ';
    }
    sdlShellCalls += word;
}

}  // namespace

extern "C" {

int SDL_ShowCursor(int toggle) {
    using ShowCursor = int (*)(int);
    static const ShowCursor own = sdlOwn<ShowCursor>("SDL_ShowCursor");
    record(toggle == SDL_ENABLE    ? "cursor-on"
           : toggle == SDL_DISABLE ? "cursor-off"
                                   : "cursor-query");
    // A cursor call made after SDL_Quit logs "quit cursor-on (video down)", so the wrong order is
    // visible.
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
    if (refuseVideoMode != nullptr) {
        // The "%s" keeps percent signs in the text from being taken as formats.
        SDL_SetError("%s", refuseVideoMode);
        return nullptr;
    }
    return own(width, height, bpp, flags);
}

}  // extern "C"
