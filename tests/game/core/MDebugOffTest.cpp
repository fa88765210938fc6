// Built without debug logging whatever the build option says, to show that the calls vanish.
#undef GOBBLE_DEBUG_LOG
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/MDebug.h"

namespace {

using GameLogic::MDebug;

TEST(MDebugOff, ConditionalCallsAreRemovedWithTheirArguments) {
    // Fails the build, not just the test, if logging is still switched on here.
    static_assert(!MDebug::Enabled);
    Engine::LogCapture log;
    int evaluated = 0;
    // Counts how often an argument is evaluated, which tells a removed call from one that merely
    // writes nothing.
    auto sideEffect = [&] {
        ++evaluated;
        return std::string("built");
    };
    MDebug_Log(sideEffect());
    MDebug_LogWarning(sideEffect());
    MDebug_BeginRecordLog(sideEffect(), ",");
    MDebug_AppendRecordLog(sideEffect());
    MDebug_EndRecordLogToShow();
    // Zero after four uses means the arguments were never run, so code must not rely on side
    // effects inside these macros.
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(MDebug::IsRecordOpen());
}

TEST(MDebugOff, ErrorsAreAlwaysWritten) {
    Engine::LogCapture log;
    // A plain member function, not one of the macros, so switching off debug logging does not
    // remove it.
    MDebug::LogError("level table missing");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Engine::ELogLevel::Error);
    EXPECT_EQ(log.Lines()[0].Text, "level table missing");
}

}  // namespace
