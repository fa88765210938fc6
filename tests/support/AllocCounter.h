#pragma once
// Counts heap allocations while a scope is open: operator new, and every malloc, calloc, realloc,
// aligned_alloc and posix_memalign, whoever calls them (the standard library, Box2D, SDL).
// Linking this file replaces operator new/delete and the C allocation functions for the whole
// program; the C ones forward to the C library's own.

#include <cstddef>

namespace Gobble::Test {

// Which heap calls a count takes in: operator new only, or the C functions as well (the calls
// that libraries such as SDL and Box2D make).
enum class EHeapCalls { New, All };

size_t AllocationCount(EHeapCalls calls = EHeapCalls::New);
// Heap bytes held right now through any of the functions above (as the allocator rounds them).
size_t LiveBytes();

// Counts allocations made between construction and Count().
class AllocScope {
public:
    explicit AllocScope(EHeapCalls calls = EHeapCalls::New);
    size_t Count() const;

private:
    EHeapCalls _calls;
    size_t _start;
};

}  // namespace Gobble::Test
