#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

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

namespace Engine {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Log, FileIsRotatedAtItsSizeLimit) {
    Gobble::Test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "gobble.log";
    Log::SetStderr(false);
    Log::SetFile(file.string(), 100);
    // Each line is 30 bytes with its "[info] ", so three fit in 100.
    for (int i = 0; i < 10; ++i) Log::Info("line " + std::to_string(i) + " of thirty bytes");
    Log::SetFile({});
    Log::SetStderr(true);
    // Lines 0-2, 3-5 and 6-8 filled a file each; only the last full one is kept.
    EXPECT_EQ(ReadText(file), "[info] line 9 of thirty bytes\n");
    EXPECT_EQ(
        ReadText(file.string() + ".1"),
        "[info] line 6 of thirty bytes\n[info] line 7 of thirty bytes\n[info] line 8 of thirty bytes\n");

    // A file already over the limit from an earlier run is rotated when the log opens it.
    std::ofstream(file, std::ios::binary) << std::string(150, 'x');
    Log::SetFile(file.string(), 100);
    Log::SetFile({});
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(ReadText(file.string() + ".1"), std::string(150, 'x'));
}

// A fault met on every object that shares it reaches the screen and the file once; captures
// still count every line, and a different text, tag or level is a different fault.
TEST(Log, CollapsedRepeatsReachTheFileOnceAndCapturesEveryTime) {
    Gobble::Test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "gobble.log";
    Log::SetStderr(false);
    Log::SetFile(file.string());
    Log::SetCollapseRepeats(true);
    LogCapture capture;
    for (int i = 0; i < 5; ++i) Log::Error("no controller 'Anim/Creature'");
    Log::Error("no controller 'Anim/Creature'", "Qop");
    Log::Warning("no controller 'Anim/Creature'");
    Log::Info("step");
    Log::Info("step");
    Log::SetCollapseRepeats(false);
    Log::Error("no controller 'Anim/Creature'");
    Log::SetFile("");
    Log::SetStderr(true);
    EXPECT_EQ(capture.Count("no controller 'Anim/Creature'"), 8u);
    EXPECT_EQ(ReadText(file),
              "[error] no controller 'Anim/Creature'\n"
              "[error] [Qop] no controller 'Anim/Creature'\n"
              "[warning] no controller 'Anim/Creature'\n"
              "[info] step\n"
              "[info] step\n"
              "[error] no controller 'Anim/Creature'\n");
}

}  // namespace
}  // namespace Engine
