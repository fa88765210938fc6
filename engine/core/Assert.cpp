#include "engine/core/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Engine {
namespace {

// Straight to stderr, whatever the log is set to (a quiet log would hide why the program stopped),
// with nothing to allocate or lock on the way.
void DefaultHandler(const AssertFailure& failure) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", failure.File, failure.Line, failure.Message,
                 failure.Condition);
    std::fflush(stderr);
    std::abort();
}

std::atomic<AssertHandler>& Handler() {
    static std::atomic<AssertHandler> handler{&DefaultHandler};
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = Handler().exchange(handler ? handler : &DefaultHandler);
    return previous;
}

namespace Detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    Handler().load()(AssertFailure{condition, message, file, line});
}

}  // namespace Detail
}  // namespace Engine
