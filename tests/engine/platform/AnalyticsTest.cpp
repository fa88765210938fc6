/*
 * Checks analytics events end to end: they are logged through the static Analytics calls, then
 * read back from analytics.jsonl in the data folder, where one event is one line of JSON. The
 * fixture points DataPaths at a temporary folder before a test and resets it afterwards, since
 * that folder is state shared by the whole process. One test covers format and escaping, one a
 * file that cannot be written, and the last, which needs no folder, the readiness calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataPaths.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The newline is dropped from the returned text. An event that wrote a raw newline would show up
// here as an extra line, so the count of lines also tests escaping.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { DataPaths::SetDataDir(_dir.Path()); }
    void TearDown() override { DataPaths::SetDataDir({}); }
    Gobble::Test::TempDir _dir;
};

TEST_F(AnalyticsTest, EventsAppendOneParseableLineEach) {
    // An earlier run's line stays in front.
    std::ofstream(_dir.Path() / "analytics.jsonl") << R"({"event":"old","params":{},"time":1})" << '\n';

    Analytics::LogEvent("level_enter", {{"level_name", 1}});
    Analytics::LogEvent("level_win", {{"level_name", 1}, {"level_usetime", 42}});
    // The first value is 2^40 = 1099511627776, which does not fit in 32 bits and would come back
    // changed if it were narrowed on the way.
    const AnalyticsParam big[] = {{"b", int64_t{1} << 40}, {"a", -3}};
    Analytics::LogEvent("say \"hi\"\n", big);
    Analytics::LogEvent("none", {});

    const auto lines = Lines(_dir.Path() / "analytics.jsonl");
    // One older line plus four new events make five, so index 0 is the old line and the events
    // begin at index 1.
    ASSERT_EQ(lines.size(), 5u);
    // Finding the text at position 0 means "starts with"; the comparison stops before the time,
    // which differs from run to run.
    EXPECT_EQ(
        lines[2].rfind(R"({"event":"level_win","params":{"level_name":1,"level_usetime":42},"time":)", 0), 0u)
        << lines[2];

    std::vector<nlohmann::json> docs;
    docs.reserve(lines.size());
    for (const auto& line : lines) docs.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(docs[1]["event"], "level_enter");
    EXPECT_EQ(docs[1]["params"], (nlohmann::json{{"level_name", 1}}));
    EXPECT_EQ(docs[3]["event"], "say \"hi\"\n");
    EXPECT_EQ(docs[3]["params"]["b"].get<int64_t>(), int64_t{1} << 40);
    EXPECT_EQ(docs[3]["params"]["a"], -3);
    EXPECT_TRUE(docs[4]["params"].is_object());
    EXPECT_TRUE(docs[4]["params"].empty());
    // Unix time in seconds: later than 2020 and not in the far future.
    EXPECT_GT(docs[2]["time"].get<double>(), 1.5e9);
    // The upper bound also catches a wrong unit: in milliseconds the present time is above 1.0e12.
    EXPECT_LT(docs[2]["time"].get<double>(), 1.0e10);
}

TEST_F(AnalyticsTest, WriteFailureIsLoggedAndPlayGoesOn) {
    // A folder under the file's own name makes opening it for writing fail.
    fs::create_directories(_dir.Path() / "analytics.jsonl");
    LogCapture capture;
    Analytics::LogEvent("level_win", {{"level_name", 2}});
    ASSERT_EQ(capture.Errors().size(), 1u);
    const std::string expected = "Analytics event \"level_win\" could not be written to \"" +
                                 (_dir.Path() / "analytics.jsonl").string() + "\": ";
    EXPECT_EQ(capture.Errors()[0].rfind(expected, 0), 0u) << capture.Errors()[0];
}

TEST(Analytics, ReadyAtOnce) {
    EXPECT_TRUE(Analytics::IsReady());
    std::optional<EAnalyticsStatus> status;
    // The callback has to run before this call returns, because the status is checked on the very
    // next line.
    Analytics::CheckDependencies([&](EAnalyticsStatus s) { status = s; });
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, EAnalyticsStatus::Available);
    EXPECT_EQ(ToString(*status), "Available");
}

}  // namespace
}  // namespace Engine
