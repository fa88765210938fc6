#pragma once
// The one base fixture for tests that touch the engine's process-wide state. Every test starts and
// ends with an empty world (objects destroyed, pending starts and destroy queues dropped), the
// clock at zero, the frame loop's own state reset (accumulator, pause and quit flags), the
// settings store forgotten without saving, and the locale English, so nothing one test leaves
// behind (and nothing of the machine's own language) leaks into the next.
//
// A derived fixture calls EngineTest::SetUp() first and EngineTest::TearDown() where its own
// tear-down needs the world gone (usually first).

#include <gtest/gtest.h>

namespace Gobble::Test {

// Clears the world, the clock, the application loop and the settings store; sets an English locale.
void ResetEngineState();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

}  // namespace Gobble::Test
