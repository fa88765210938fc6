/*
 * Swaps the engine's assertion handler for ones that fail the test, throw to a waiting
 * FailsAssertion, or note the message and return. Each temporary swap keeps the previous handler
 * and puts it back, so swaps must end in reverse order.
 */
#include "tests/support/Asserts.h"

namespace Gobble::Test {
namespace {

AssertRecorder* recorder = nullptr;

[[noreturn]] void FailTestAndThrow(const Engine::AssertFailure& failure) {
    ADD_FAILURE_AT(failure.File, failure.Line)
        << "assertion failed: " << failure.Message << " (" << failure.Condition << ")";
    throw AssertionFailed{failure};
}

[[noreturn]] void Throw(const Engine::AssertFailure& failure) { throw AssertionFailed{failure}; }

}  // namespace

void InstallTestAssertHandler() { Engine::SetAssertHandler(&FailTestAndThrow); }

::testing::AssertionResult FailsAssertion(const std::function<void()>& action, std::string_view message) {
    const Engine::AssertHandler previous = Engine::SetAssertHandler(&Throw);
    std::string seen;
    try {
        action();
    } catch (const AssertionFailed& e) {
        seen = e.Failure.Message;
        if (seen.empty()) seen = "(an empty message)";
    } catch (...) {
        // Other exceptions belong to the caller, but the handler must be restored before they
        // leave.
        Engine::SetAssertHandler(previous);
        throw;
    }
    Engine::SetAssertHandler(previous);
    if (seen.empty()) return ::testing::AssertionFailure() << "no assertion failed";
    if (seen.find(message) == std::string::npos)
        return ::testing::AssertionFailure() << "the assertion that failed says \"" << seen << "\"";
    return ::testing::AssertionSuccess();
}

AssertRecorder::AssertRecorder() : _previous(Engine::SetAssertHandler(&Record)), _outer(recorder) {
    recorder = this;
}

AssertRecorder::~AssertRecorder() {
    recorder = _outer;
    Engine::SetAssertHandler(_previous);
}

// The handler is a plain function, so it finds its object through the global, which names the
// innermost recorder.
void AssertRecorder::Record(const Engine::AssertFailure& failure) {
    if (recorder) recorder->_messages.emplace_back(failure.Message);
}

}  // namespace Gobble::Test
