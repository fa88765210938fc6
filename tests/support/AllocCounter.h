#pragma once
// Counts heap allocations made through the global operator new while a scope is open.
// Linking this file replaces operator new/delete for the whole test program.

#include <cstddef>

namespace Gobble::Test {

size_t AllocationCount();

// Counts allocations made between construction and Count().
class AllocScope {
public:
    AllocScope();
    size_t Count() const;

private:
    size_t _start;
};

}  // namespace Gobble::Test
