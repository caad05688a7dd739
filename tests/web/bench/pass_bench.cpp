// The cost of one play pass of the busiest frame in the page, pass by pass, and the
// allocations the passes make on the wasm heap. Each pass is recorded, as the page
// records every run. The page (bench.html) calls these;
// tests/web/bench.js reads the results beside the native benchmark's.
#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "play/play_public.h"
#include "runs/run_platform.h"
#include "shell/platform.h"
#include "shell/shell_public.h"
#include "tests/bench/bench_scene.h"
#include "tests/support/fake_platform.h"
#include "web/port/page_display.h"

namespace {

long allocations = 0;  // calls of malloc & co. and free while counting
bool counting = false;

// The benchmark's own heap, in place of the C library's: every allocation of the
// game, of the C and C++ libraries and of SDL comes here and is counted while a pass
// runs, as the desktop soak's counter sees every call of glibc's. Blocks are never reused; the
// arena is ample for set-up and the passes, which must not allocate at all.
constexpr std::size_t ARENA_BYTES = 8u << 20;
alignas(16) unsigned char arena[ARENA_BYTES];
std::size_t arenaUsed = 0;

void* take(std::size_t size) {
    allocations += counting ? 1 : 0;
    const std::size_t header = 16;  // the block's size, kept for realloc
    const std::size_t need = (size + header + 15) & ~std::size_t{15};
    if (need > ARENA_BYTES - arenaUsed) {
        return nullptr;
    }
    unsigned char* block = arena + arenaUsed;
    arenaUsed += need;
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + header;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    return take(size);
}
void* calloc(std::size_t count, std::size_t size) {
    void* block = count != 0 && size > ARENA_BYTES / count ? nullptr : take(count * size);
    if (block != nullptr) {
        std::memset(block, 0, count * size);
    }
    return block;
}
void* realloc(void* old, std::size_t size) {
    void* block = take(size);
    if (block != nullptr && old != nullptr) {
        const std::size_t had =
            *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(old) - 16);
        std::memcpy(block, old, had < size ? had : size);
    }
    return block;
}
void* memalign(std::size_t, std::size_t size) {
    return take(size);  // every block is 16-byte aligned
}
int posix_memalign(void** out, std::size_t, std::size_t size) {
    *out = take(size);
    return *out != nullptr ? 0 : 12;
}
void* aligned_alloc(std::size_t, std::size_t size) {
    return take(size);
}
void free(void* block) {
    allocations += counting && block != nullptr ? 1 : 0;
}

// The display, the platform of the benchmarks and play set up; false on failure.
EMSCRIPTEN_KEEPALIVE int quarvixBenchSetUp() {
    if (!openBenchDisplay()) {
        return 0;
    }
    useBenchPlatform();
    // Each flip shown on the canvas, as the page's platform does it.
    fake::present = [](SDL_Surface* surface) {
        const int status = SDL_Flip(surface);
        showFrame(surface);
        return status;
    };
    startRecording(platform);
    enterPlay();
    return gameState == Playing ? 1 : 0;
}

// One pass of the busiest frame on its own, as the page runs them (the page calls it
// with pauses between, in which the browser hands the frame on): its time in ms, or
// -1 when it left the busiest scene. Its allocations and releases add to the count
// that quarvixBenchAllocations reads.
EMSCRIPTEN_KEEPALIVE double quarvixBenchPass() {
    resetBusiestScene();
    counting = true;
    const double start = emscripten_get_now();
    beginRunPass();
    passWork();
    endRunPassWork();
    const double ms = emscripten_get_now() - start;
    counting = false;
    return busiestSceneHeld() ? ms : -1;
}

// Allocations and releases counted since the last call.
EMSCRIPTEN_KEEPALIVE long quarvixBenchAllocations() {
    const long n = allocations;
    allocations = 0;
    return n;
}
}

// One flip alone (SDL's and the canvas's): its time in ms. A pixel changes first: the
// canvas would not take the frame it shows already.
extern "C" EMSCRIPTEN_KEEPALIVE double quarvixBenchFlipMs() {
    static_cast<Uint8*>(screen->pixels)[0] ^= 1;
    const double start = emscripten_get_now();
    platform.flip(screen);
    return emscripten_get_now() - start;
}
