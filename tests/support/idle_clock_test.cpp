// Checks the idle clock shim as the game meets it: waits of 40 ms on SDL_GetTicks,
// pass after pass, the way the game holds each pass, run with the shim preloaded
// (alone, or after the hold shim). Every tick value read must be one SDL's own clock
// gave at that moment (between a read of SDL's own function just before and one just
// after), never earlier than the one before; the passes must last their 40 ms each by
// SDL's clock; and the process must spend a small part of that time on a core, where
// a bare busy-wait spends all of it. Exit 0 when all of that holds, 1 otherwise.
//
//   idle_clock_test    (LD_PRELOAD and the SDL library from the environment)
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr Uint32 PASS_MS = 40;
constexpr int PASSES = 5;
// A busy-wait takes about all of the time it waits; the shim's naps take a few per
// cent. A quarter leaves room for a loaded machine's slow wake-ups.
constexpr double MOST_CPU_SHARE = 0.25;

using GetTicksFn = Uint32 (*)();

// SDL's own SDL_GetTicks, looked up in the library itself: a preloaded definition
// comes before the library only in the global search order.
GetTicksFn sdlsOwnGetTicks() {
    void* library = dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* f = library != nullptr ? dlsym(library, "SDL_GetTicks") : nullptr;
    GetTicksFn own = nullptr;
    std::memcpy(&own, &f, sizeof f);
    return own;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Waits {
    long reads = 0;
    int faults = 0;
};

// One pass's wait, as the game waits: reads until PASS_MS have gone since the first.
void waitOnePass(GetTicksFn own, Waits& w) {
    const Uint32 start = SDL_GetTicks();
    Uint32 last = start;
    for (;;) {
        const Uint32 before = own();
        const Uint32 now = SDL_GetTicks();
        const Uint32 after = own();
        ++w.reads;
        if ((now < before || now > after || now < last) && w.faults++ == 0) {
            std::printf(
                "read %ld gave %u: SDL's clock said %u just before, %u just after, "
                "%u at the read before\n",
                w.reads, now, before, after, last);
        }
        last = now;
        if (now - start >= PASS_MS) {
            return;
        }
    }
}

}  // namespace

int main() {
    if (SDL_Init(0) != 0) {
        std::printf("SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    const GetTicksFn own = sdlsOwnGetTicks();
    if (own == nullptr) {
        std::printf("no SDL_GetTicks in libSDL-1.2.so.0: %s\n", dlerror());
        return 1;
    }
    Waits w;
    const Uint32 begin = own();
    const double cpuBegin = cpuSeconds();
    for (int i = 0; i < PASSES; ++i) {
        waitOnePass(own, w);
    }
    const double cpu = cpuSeconds() - cpuBegin;
    const Uint32 took = own() - begin;
    SDL_Quit();

    int failed = w.faults > 0;
    std::printf("%d passes: %u ms of SDL's clock, %ld reads, %.1f ms on a core\n", PASSES, took,
                w.reads, cpu * 1e3);
    if (took < PASSES * PASS_MS) {
        std::printf("the passes took %u ms, not at least %u\n", took, PASSES * PASS_MS);
        failed = 1;
    }
    if (cpu > MOST_CPU_SHARE * took * 1e-3) {
        std::printf("the waits kept a core busy: %.0f%% of their time\n",
                    100.0 * cpu / (took * 1e-3));
        failed = 1;
    }
    return failed;
}
