// The process-wide allocation counter (see alloc_counter.h for the two methods).
#include "tests/soak/alloc_counter.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed atomics: they need no allocation, no initialiser that runs late, and stay
// right should SDL ever allocate from a thread of its own.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> releases{0};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's allocator interface; gcc ships the library but not this header.
extern "C" {
// Returns zero when the hooks could not be added; allocationCountingMethod() reports that case.
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_current_allocated_bytes();
}

namespace {

// Called from inside the allocator, so it must not allocate itself, or it would be entered again.
// The arguments go unused because the byte count comes from the sanitizer.
void noteMalloc(const volatile void*, std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
void noteFree(const volatile void*) {
    releases.fetch_add(1, std::memory_order_relaxed);
}

// Installed before main, so that every test sees the hooks in place.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(noteMalloc, noteFree);

}  // namespace

AllocationCounts allocationCounts() {
    return {allocations.load(std::memory_order_relaxed), releases.load(std::memory_order_relaxed),
            static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes())};
}

const char* allocationCountingMethod() {
    return hooksInstalled != 0 ? "AddressSanitizer malloc and free hooks"
                               : "AddressSanitizer hooks (not installed)";
}

#else

extern "C" {
// The functions below call these names because a call to plain malloc or free from inside them
// would come straight back to themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// Counted here only: the sanitizer keeps its own count of live bytes.
std::atomic<std::int64_t> liveBytes{0};

// Adds the usable size, which can exceed the request: malloc(100) may add 104. noteRelease() reads
// the same figure for the same block, so a matching pair brings liveBytes back to where it was. A
// failed allocation, being null, counts as nothing.
void noteAllocation(void* block) {
    if (block != nullptr) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block)),
                            std::memory_order_relaxed);
    }
}

// Must be called while the block is still allocated, because its size is read from the heap's own
// record of it. Null is skipped, as free(nullptr) releases nothing.
void noteRelease(void* block) {
    if (block != nullptr) {
        releases.fetch_add(1, std::memory_order_relaxed);
        liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)),
                            std::memory_order_relaxed);
    }
}

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 48 & 47 is
// 32. Zero would pass that test, so it is ruled out first.
bool isPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

std::size_t pageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    void* block = __libc_malloc(size);
    noteAllocation(block);
    return block;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    // glibc checks the product of count and size for overflow and returns null, which
    // noteAllocation() ignores.
    void* block = __libc_calloc(count, size);
    noteAllocation(block);
    return block;
}

// A resize counts as a release of the old block and an allocation of the new one,
// whether or not glibc moves it: either way the heap was asked for work.
void* realloc(void* block, std::size_t size) noexcept {
    // There is no old block to release here, so this counts as one allocation only, made by
    // malloc().
    if (block == nullptr) {
        return malloc(size);
    }
    // Read before the resize, since afterwards the old block may be gone and its size can no
    // longer be asked for.
    const std::int64_t oldBytes = static_cast<std::int64_t>(malloc_usable_size(block));
    void* resized = __libc_realloc(block, size);
    // Null with size 0 is not a failure: glibc has freed the block. That case goes on to count the
    // release, and noteAllocation() then adds nothing for the null result.
    if (resized == nullptr && size != 0) {
        return nullptr;  // failed: the old block is untouched
    }
    // Done by hand with the saved size, as noteRelease() would look into a block that may no
    // longer exist.
    releases.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_sub(oldBytes, std::memory_order_relaxed);
    noteAllocation(resized);
    return resized;
}

void free(void* block) noexcept {
    // Counted first, because after __libc_free() the block's size must not be read.
    noteRelease(block);
    __libc_free(block);
}

// The other aligned functions and over-aligned operator new end here, so their blocks are counted
// once; they must not call noteAllocation() themselves.
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    void* block = __libc_memalign(alignment, size);
    noteAllocation(block);
    return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    // Both tests are needed: on a 64-bit system 4 is a power of two but no multiple of the pointer
    // size, and 24 is a multiple of it but no power of two. Errors are returned as the result, and
    // *result is written only on success.
    if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) {
        return EINVAL;
    }
    void* block = memalign(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *result = block;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return memalign(pageSize(), size);
}

void* pvalloc(std::size_t size) noexcept {
    const std::size_t page = pageSize();
    // Rounds the size up to whole pages: with 4096-byte pages, 5000 becomes 9095 / 4096 = 2 pages,
    // or 8192 bytes.
    return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"

// Every form of operator new and delete, through the counted functions above.
namespace {

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    // operator new must return a non-null pointer even for size 0, whereas malloc(0) may return
    // null, which would be taken for a failure below.
    if (size == 0) {
        size = 1;
    }
    // Follows the standard's rule for operator new: after each failure the new-handler is called
    // and the allocation tried again. The loop ends when a block is found, no handler is set, or
    // the handler itself throws or ends the program.
    for (;;) {
        // malloc already meets alignments up to max_align_t; a stricter one, such as 64 for an
        // alignas(64) type, needs memalign. Either call does the counting.
        void* block =
            alignment <= alignof(std::max_align_t) ? malloc(size) : memalign(alignment, size);
        if (block != nullptr) {
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

// Goes through the throwing form so that the new-handler still gets its turn, then turns any
// exception, the handler's own included, into null.
void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return allocateOrThrow(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

constexpr std::size_t plain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, plain);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, plain);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, plain);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(alignment));
}

// All the delete forms can ignore size and alignment, because glibc's free() accepts blocks from
// both malloc and memalign. Deleting null reaches free() too and is not counted.
void operator delete(void* block) noexcept {
    free(block);
}
void operator delete[](void* block) noexcept {
    free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    free(block);
}

// The three values are loaded one after another, so an allocation on another thread in between may
// show in one and not in the next. Taking a reading allocates nothing and so does not disturb the
// counts.
AllocationCounts allocationCounts() {
    return {allocations.load(std::memory_order_relaxed), releases.load(std::memory_order_relaxed),
            liveBytes.load(std::memory_order_relaxed)};
}

const char* allocationCountingMethod() {
    return "malloc & co. and operator new interposed";
}

#endif
