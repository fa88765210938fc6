/*
 * Replaces operator new and delete, and outside sanitizer builds the C heap functions too, with
 * versions that forward to the underlying allocator and keep process-wide tallies of calls and
 * bytes held. Successful allocations pass through Counted and frees through Release. operator new
 * calls the raw allocator directly, so one request is never tallied as both kinds. AllocScope
 * remembers a tally and later reports the difference.
 */
#include "tests/support/AllocCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// Sanitizer builds bring their own allocator and intercept the C functions: there only operator
// new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GOBBLE_COUNT_C_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define GOBBLE_COUNT_C_ALLOCATIONS 0
#endif
#endif
#ifndef GOBBLE_COUNT_C_ALLOCATIONS
#define GOBBLE_COUNT_C_ALLOCATIONS 1
#endif

// The C library's own allocator, which the replacements below forward to.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's exported names
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
// Constant-initialised, so allocations made by static constructors before main are already
// tallied. Relaxed order is enough because no other data depends on these values.
std::atomic<size_t> gNewCalls{0};
std::atomic<size_t> gCCalls{0};
std::atomic<size_t> gLiveBytes{0};

#if GOBBLE_COUNT_C_ALLOCATIONS
size_t SizeOf(void* p) { return malloc_usable_size(p); }
void* RawMalloc(size_t size) { return __libc_malloc(size); }
void* RawMemalign(size_t align, size_t size) { return __libc_memalign(align, size); }
void RawFree(void* p) { __libc_free(p); }
#else
// Each block adds and removes 0 here, so LiveBytes stays 0 in sanitizer builds.
size_t SizeOf(void*) { return 0; }
void* RawMalloc(size_t size) { return std::malloc(size); }
void* RawMemalign(size_t align, size_t size) {
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32 * 32 =
    // 64.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void RawFree(void* p) { std::free(p); }
#endif

void* Counted(void* p, std::atomic<size_t>& calls = gCCalls) {
    if (p) {
        calls.fetch_add(1, std::memory_order_relaxed);
        gLiveBytes.fetch_add(SizeOf(p), std::memory_order_relaxed);
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    // The size can only be asked while the block is still allocated, so this comes before RawFree.
    gLiveBytes.fetch_sub(SizeOf(p), std::memory_order_relaxed);
    RawFree(p);
}

void* Allocate(size_t size, size_t align) {
    // operator new must return a non-null pointer even for 0 bytes, which malloc need not do.
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t) ? RawMemalign(align, size) : RawMalloc(size);
    if (!p) throw std::bad_alloc();
    return Counted(p, gNewCalls);
}
}  // namespace

#if GOBBLE_COUNT_C_ALLOCATIONS
extern "C" {
void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* p, size_t size) {
    if (!p) return malloc(size);  // NOLINT(cppcoreguidelines-owning-memory): the allocator itself
    // Taken first, since p may be gone after the call. A null result for a non-zero size means the
    // old block survives, so its bytes stay counted. Growing from 24 to 40 usable bytes takes off
    // 24, then Counted adds 40 and one call.
    const size_t before = malloc_usable_size(p);
    void* q = __libc_realloc(p, size);
    if (q || size == 0) gLiveBytes.fetch_sub(before, std::memory_order_relaxed);
    if (q) Counted(q);
    return q;
}
void* aligned_alloc(size_t align, size_t size) { return Counted(__libc_memalign(align, size)); }
void* memalign(size_t align, size_t size) { return Counted(__libc_memalign(align, size)); }
int posix_memalign(void** out, size_t align, size_t size) {
    // The alignment must be a power of two no smaller than a pointer: 24 fails because 24 & 23 is
    // 16. On either error *out stays untouched.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = Counted(p);
    return 0;
}
void free(void* p) { Release(p); }
}
#endif

void* operator new(size_t size) { return Allocate(size, 0); }
void* operator new[](size_t size) { return Allocate(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return Allocate(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return Allocate(size, static_cast<size_t>(a)); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size goes unused: Release asks the allocator for the same figure that Counted added, which
// keeps the byte tally balanced.
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Release(p); }

namespace Gobble::Test {

size_t AllocationCount(EHeapCalls calls) {
    const size_t news = gNewCalls.load(std::memory_order_relaxed);
    return calls == EHeapCalls::New ? news : news + gCCalls.load(std::memory_order_relaxed);
}
size_t LiveBytes() { return gLiveBytes.load(std::memory_order_relaxed); }

AllocScope::AllocScope(EHeapCalls calls) : _calls(calls), _start(AllocationCount(calls)) {}

// Frees do not lower this count, and allocations by other threads are included.
size_t AllocScope::Count() const { return AllocationCount(_calls) - _start; }

}  // namespace Gobble::Test
