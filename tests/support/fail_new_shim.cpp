// A preload library for tests of the real binary: makes one chosen allocation by
// the nothrow forms of operator new and operator new[] fail.
//
// Use:  QUARVIX_FAIL_NOTHROW_NEW=N LD_PRELOAD=<build>/tests/support/libquarvix_fail_new.so quarvix
//   (CMake target quarvix_fail_new; a tests/cli script finds it as
//    "$(dirname "$BINARY")/tests/support/libquarvix_fail_new.so").
//
// The calls of new (std::nothrow) and new (std::nothrow) T[n] are counted together
// from 1; the N-th returns null, every other one is passed to the allocator that
// comes after the shim (libstdc++'s, or valgrind's or ASan's in their place), so
// leak and mismatch checks keep working. Unset or 0 fails nothing.
// Under valgrind's memcheck it has no effect: memcheck replaces operator new in every
// loaded object, this one too. A sanitizer build needs ASAN_OPTIONS=verify_asan_link_order=0.
// QUARVIX_NOTHROW_NEW_COUNT=path writes the number of calls seen to path at exit,
// for a test that wants to know how many allocations there are to fail.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "tests/support/sdl_interpose.h"

namespace {

using NothrowNew = void* (*)(std::size_t, const std::nothrow_t&);

long failAt = -1;  // -1: not read yet
long calls = 0;

void writeCount() {
    const char* path = std::getenv("QUARVIX_NOTHROW_NEW_COUNT");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%ld\n", calls);
        std::fclose(out);
    }
}

bool failThisCall() {
    if (failAt < 0) {
        const char* n = std::getenv("QUARVIX_FAIL_NOTHROW_NEW");
        failAt = n == nullptr ? 0 : std::strtol(n, nullptr, 10);
        std::atexit(writeCount);
    }
    ++calls;
    return calls == failAt;
}

NothrowNew next(const char* mangledName) {
    NothrowNew f = nullptr;
    quarvixFindNext(&f, mangledName, "fail_new_shim");
    return f;
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    static const NothrowNew real = next("_ZnwmRKSt9nothrow_t");
    return failThisCall() ? nullptr : real(size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    static const NothrowNew real = next("_ZnamRKSt9nothrow_t");
    return failThisCall() ? nullptr : real(size, tag);
}
