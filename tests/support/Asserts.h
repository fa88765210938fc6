#pragma once
// Failed GOBBLE_ASSERTs in the tests. The tests' main installs a handler that records the failure
// as a test failure at the asserting line and throws AssertionFailed, so a programming error fails
// the test that made it (even where a catch-all swallows the throw) instead of ending the run.
//
// A test that shows an assertion firing uses FailsAssertion; one that shows the fallback a release
// build takes behind an assertion holds an AssertRecorder, under which failures are only counted
// and the code goes on. Both are meaningful only where the build checks assertions
// (Engine::kAssertsEnabled); tests of them skip otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assert.h"

namespace Gobble::Test {

// Thrown by the tests' handlers. Not a std::exception: code that turns exceptions into logged lines
// must not take an assertion for a content error.
struct AssertionFailed {
    Engine::AssertFailure Failure;
};

// The handler for the whole test run (installed by the tests' main).
void InstallTestAssertHandler();

// Success when `action` fails an assertion whose message contains `message` (and stops there).
::testing::AssertionResult FailsAssertion(const std::function<void()>& action, std::string_view message);

// While it lives, a failed assertion is written down and the code goes on past it.
class AssertRecorder {
public:
    AssertRecorder();
    ~AssertRecorder();
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    const std::vector<std::string>& Messages() const { return _messages; }

private:
    static void Record(const Engine::AssertFailure& failure);
    Engine::AssertHandler _previous = nullptr;
    AssertRecorder* _outer = nullptr;
    std::vector<std::string> _messages;
};

}  // namespace Gobble::Test
