// Built with debug logging whatever the build option says.
#undef GOBBLE_DEBUG_LOG
// Has to stand before MDebug.h is included, since the macros are chosen there.
#define GOBBLE_DEBUG_LOG 1
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/core/MDebug.h"

namespace {

using GameLogic::MDebug;

TEST(MDebugOn, InfoAndWarningLinesAreWritten) {
    static_assert(MDebug::Enabled);
    Engine::LogCapture log;
    int evaluated = 0;
    // The inner parentheses keep the comma from splitting the macro's arguments. The count of 1
    // below shows that the argument is evaluated once.
    MDebug_Log((++evaluated, std::string("info")));
    MDebug_LogWarning("warn");
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(log.Texts(Engine::ELogLevel::Info), (std::vector<std::string>{"info"}));
    EXPECT_EQ(log.Texts(Engine::ELogLevel::Warning), (std::vector<std::string>{"warn"}));
}

TEST(MDebugOn, RecordCollectsUntilEnded) {
    MDebug_BeginRecordLog("tip:", "|");
    // A second begin changes neither the opening text nor the separator of the open record.
    MDebug_BeginRecordLog("ignored while open");
    MDebug_AppendRecordLog("a");
    MDebug_AppendRecordLog("b");
    // The separator follows each appended text but not the opening one.
    EXPECT_EQ(MDebug::RecordLog(), "tip:a|b|");
    MDebug_EndRecordLogToShow();
    EXPECT_TRUE(MDebug::RecordLog().empty());
    EXPECT_FALSE(MDebug::IsRecordOpen());
    MDebug_BeginRecordLog("next");  // default separator
    MDebug_AppendRecordLog("x");
    // The default separator is one space, also after the last text.
    EXPECT_EQ(MDebug::RecordLog(), "nextx ");
    // The record is static, so leaving it open would carry over into other tests.
    MDebug_EndRecordLogToShow();
}

}  // namespace
