// Preloaded into the fuzz target by findings_reported.sh: makes SDL_DisplayFormat,
// which the target calls for every picture the header check lets through, misbehave
// as QUARVIX_FAULT says (crash, leak, slow, huge), then hands over to SDL's own.
// QUARVIX_FAULT_ONLY=WxH limits the fault to pictures of that size, so that a run on
// several files misbehaves at a chosen one.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace {
void* volatile kept = nullptr;  // keeps the huge block alive past the optimiser
}

extern "C" SDL_Surface* SDL_DisplayFormat(SDL_Surface* surface) {
    const char* fault = std::getenv("QUARVIX_FAULT");
    std::string_view how = fault != nullptr ? fault : "";
    const char* only = std::getenv("QUARVIX_FAULT_ONLY");
    int width = 0;
    int height = 0;
    if (only != nullptr && std::sscanf(only, "%dx%d", &width, &height) == 2 &&
        (surface->w != width || surface->h != height)) {
        how = "";
    }
    if (how == "crash") {
        std::abort();
    } else if (how == "leak") {
        void* lost = std::malloc(100);
        std::memset(lost, 1, 100);
    } else if (how == "slow") {
        // Asleep until the time is up, again after each of the fuzzer's alarms, which
        // cut a sleep short: the limit is waited out without taking a core.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_until(until);
        }
    } else if (how == "huge") {
        constexpr std::size_t bytes = std::size_t{600} << 20;
        kept = std::memset(std::malloc(bytes), 1, bytes);
    }
    using DisplayFormat = SDL_Surface* (*)(SDL_Surface*);
    static const auto own = reinterpret_cast<DisplayFormat>(dlsym(RTLD_NEXT, "SDL_DisplayFormat"));
    return own(surface);
}
