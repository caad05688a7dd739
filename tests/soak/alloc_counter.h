// Counts every heap allocation and release made anywhere in the process: the game,
// SDL (C code calling malloc & co.), the C++ library and the tests themselves.
//
// How: in a plain build this executable defines malloc, calloc, realloc, free and
// the aligned allocators, forwarding to glibc's own (__libc_malloc and friends), and
// replaces every form of operator new and delete to go through them. The dynamic
// linker binds every library's calls to the executable's definitions, including
// those of libraries opened later with dlopen (sdl12-compat's SDL 2).
// Under AddressSanitizer that would take the heap away from the sanitizer, so the
// counter instead installs the sanitizer's own malloc and free hooks, which see
// every allocation made through it (malloc & co. and operator new alike).
#ifndef QUARVIX_TESTS_SOAK_ALLOC_COUNTER_H
#define QUARVIX_TESTS_SOAK_ALLOC_COUNTER_H

#include <cstdint>

struct AllocationCounts {
    std::uint64_t allocations;  // blocks handed out since the process started counting
    std::uint64_t releases;     // blocks given back
    std::int64_t liveBytes;     // bytes in blocks handed out and not yet given back
};

AllocationCounts allocationCounts();

// What happened between two readings.
inline AllocationCounts operator-(const AllocationCounts& later, const AllocationCounts& earlier) {
    return {later.allocations - earlier.allocations, later.releases - earlier.releases,
            later.liveBytes - earlier.liveBytes};
}
inline AllocationCounts& operator+=(AllocationCounts& sum, const AllocationCounts& more) {
    sum = {sum.allocations + more.allocations, sum.releases + more.releases,
           sum.liveBytes + more.liveBytes};
    return sum;
}

// Which of the two methods above this build uses, for messages.
const char* allocationCountingMethod();

#endif
