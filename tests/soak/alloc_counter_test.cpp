// The allocation counter sees every way the process can take and give back heap
// memory, the C library's and SDL's included, so that a count of zero means
// something; and it counts nothing when nothing is allocated.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "tests/soak/alloc_counter.h"

namespace {

// Stores pointers where the compiler must assume they are read, so that it can't
// drop an allocation together with its release.
void* volatile sink;

struct HeapUse {
    const char* name;
    void (*use)();
    std::uint64_t blocks;  // blocks handed out, and as many given back
};

void useMalloc() {
    sink = std::malloc(100);
    std::free(sink);
}
void useCalloc() {
    sink = std::calloc(10, 10);
    std::free(sink);
}
void useRealloc() {
    sink = std::malloc(10);
    sink = std::realloc(sink, 100000);
    std::free(sink);
}
void useAlignedAlloc() {
    void* block = nullptr;
    if (posix_memalign(&block, 64, 100) == 0) {
        sink = block;
        std::free(sink);
    }
    sink = aligned_alloc(128, 256);
    std::free(sink);
}
void useStrdup() {
    sink = strdup("a string the C library copies with its own malloc");
    std::free(sink);
}
void useNew() {
    int* block = new int(7);
    sink = block;
    delete block;
}
void useNewArray() {
    int* block = new int[100];
    sink = block;
    delete[] block;
}
void useNothrowNew() {
    int* block = new (std::nothrow) int[10];
    sink = block;
    delete[] block;
}
struct alignas(64) Wide {
    char bytes[64];
};
void useAlignedNew() {
    Wide* block = new Wide;
    sink = block;
    delete block;
}
void useSdlSurface() {
    // SDL's surface and its pixels: allocations from C code inside SDL.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 8, 0, 0, 0, 0);
    sink = surface;
    SDL_FreeSurface(surface);
}

void PrintTo(const HeapUse& use, std::ostream* out) {
    *out << use.name;
}

class AllocationCounterSees : public ::testing::TestWithParam<HeapUse> {};

TEST_P(AllocationCounterSees, EveryBlockAndItsRelease) {
    const HeapUse& use = GetParam();
    // Once beforehand: from its first surface on, SDL 2 (under sdl12-compat) keeps
    // state of its own, such as its table of pixel formats.
    use.use();
    const AllocationCounts start = allocationCounts();
    use.use();
    const AllocationCounts end = allocationCounts();
    const std::uint64_t allocated = end.allocations - start.allocations;
    // SDL may allocate more than one block for a surface; the others are exact.
    if (use.blocks == 0) {
        EXPECT_GE(allocated, 1u) << allocationCountingMethod();
    } else {
        EXPECT_EQ(allocated, use.blocks) << allocationCountingMethod();
    }
    EXPECT_EQ(end.releases - start.releases, allocated);
    EXPECT_EQ(end.liveBytes, start.liveBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, AllocationCounterSees,
    ::testing::Values(HeapUse{"malloc", useMalloc, 1}, HeapUse{"calloc", useCalloc, 1},
                      HeapUse{"realloc", useRealloc, 2}, HeapUse{"aligned", useAlignedAlloc, 2},
                      HeapUse{"strdup", useStrdup, 1}, HeapUse{"new", useNew, 1},
                      HeapUse{"newArray", useNewArray, 1}, HeapUse{"nothrowNew", useNothrowNew, 1},
                      HeapUse{"alignedNew", useAlignedNew, 1},
                      HeapUse{"sdlSurface", useSdlSurface, 0}),
    [](const ::testing::TestParamInfo<HeapUse>& param) { return std::string(param.param.name); });

TEST(AllocationCounter, CountsNothingWhenNothingIsAllocated) {
    const AllocationCounts start = allocationCounts();
    const AllocationCounts end = allocationCounts();
    EXPECT_EQ(end.allocations, start.allocations);
    EXPECT_EQ(end.releases, start.releases);
    EXPECT_EQ(end.liveBytes, start.liveBytes);
}

}  // namespace
