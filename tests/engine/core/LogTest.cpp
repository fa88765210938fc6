#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>

namespace Engine {

TEST(Log, CaptureSeesExactTextsAndTags) {
    LogCapture capture;
    Log::Error("missing thing", "Qop");
    Log::Info("hello");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].Tag, "Qop");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"missing thing"});
    EXPECT_TRUE(capture.Contains("hello"));
}

TEST(Log, CaptureStopsWhenDestroyed) {
    std::optional<LogCapture> outer(std::in_place);
    Log::Info("one");
    outer.reset();
    LogCapture inner;
    Log::Info("two");
    EXPECT_EQ(inner.Lines().size(), 1u);
}

}  // namespace Engine
