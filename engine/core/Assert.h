#pragma once
// Assertions for programming errors: a broken promise between two pieces of our own code, such as
// a handle dereferenced after its object went, an index outside the range its owner gave, or a
// call made in a phase that forbids it. Never for content or stored data: a bad file is reported
// with a logged line that names it, and play goes on.
//
// GOBBLE_ASSERT(cond, message) is compiled in when GOBBLE_ASSERTS is defined (every build but a
// release one: debug, sanitizer and test builds) and is nothing at all otherwise, its condition
// not even evaluated. `message` is a string literal. A failed assertion calls the installed
// handler; the default one writes one line to stderr and aborts. A handler that returns
// lets the code go on with the fallback a release build takes where it has one (a default value,
// a skipped call), which is how tests reach that fallback; the tests' own handler throws.
//
// A passing assertion costs one test and branch and allocates nothing.

namespace Engine {

struct AssertFailure {
    const char* Condition = "";
    const char* Message = "";
    const char* File = "";
    int Line = 0;
};

using AssertHandler = void (*)(const AssertFailure& failure);

// Installs `handler` (nullptr: the default) and returns the one it replaced. Any thread.
AssertHandler SetAssertHandler(AssertHandler handler);

// Whether this file checks its assertions (internal linkage: one test file builds without them).
#if defined(GOBBLE_ASSERTS)
constexpr bool kAssertsEnabled = true;
#else
constexpr bool kAssertsEnabled = false;
#endif

namespace Detail {
// Hands the failure to the installed handler. Kept out of line so that the check stays small.
void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace Detail

}  // namespace Engine

#if defined(GOBBLE_ASSERTS)
#define GOBBLE_ASSERT(cond, message)                                            \
    do {                                                                        \
        if (!(cond)) [[unlikely]]                                               \
            ::Engine::Detail::AssertFailed(#cond, message, __FILE__, __LINE__); \
    } while (false)
#else
// Never run, and dropped by the compiler; the condition's names still count as used.
#define GOBBLE_ASSERT(cond, message) \
    do {                             \
        if constexpr (false) {       \
            (void)(cond);            \
        }                            \
    } while (false)
#endif
