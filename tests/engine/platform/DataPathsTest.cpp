/*
 * Checks how the data folder is chosen and created: an explicitly set folder comes first,
 * otherwise one is derived from XDG_DATA_HOME or HOME. Both the environment and the folder given
 * to SetDataDir are shared by the process, so ScopedEnv restores the former and tests that set the
 * latter end by passing an empty path. Creation is lazy, happening when the folder or a file in it
 * is asked for, and a failure there is logged rather than thrown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataPaths.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // The old value is copied before the variable changes, since the pointer from getenv may
        // not survive a later setenv. An unset variable leaves _old empty, which the destructor
        // tells apart from a variable set to an empty text.
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, possibly undoing a newer change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataPaths, DefaultFolderFromEnvironment) {
    struct Case {
        const char* Name;
        std::optional<std::string> Xdg;
        std::optional<std::string> Home;
        fs::path Expected;
    };
    const Case cases[] = {
        {"xdg wins", "/x/data", "/home/u", "/x/data/gobble"},
        {"no xdg", std::nullopt, "/home/u", "/home/u/.local/share/gobble"},
        {"empty xdg", "", "/home/u", "/home/u/.local/share/gobble"},
        {"relative xdg is ignored", "rel/data", "/home/u", "/home/u/.local/share/gobble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both variables last for one pass of the loop and are restored in reverse order at its
        // end.
        ScopedEnv xdg("XDG_DATA_HOME", c.Xdg);
        ScopedEnv home("HOME", c.Home);
        EXPECT_EQ(DataPaths::DefaultDataDir(), c.Expected);
    }
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    // With neither variable set the exact parent is left open; the test asks only for an absolute
    // path ending in "gobble".
    EXPECT_EQ(DataPaths::DefaultDataDir().filename(), "gobble");
    EXPECT_TRUE(DataPaths::DefaultDataDir().is_absolute());
}

TEST(DataPaths, ExplicitFolderWinsAndIsCreatedOnFirstUse) {
    Gobble::Test::TempDir dir;
    // The default is redirected into the temporary folder as well, so the reset to an empty path
    // further down creates nothing in the user's own data folder.
    ScopedEnv xdg("XDG_DATA_HOME", (dir.Path() / "xdg").string());
    const fs::path explicitDir = dir.Path() / "given" / "deeper";
    DataPaths::SetDataDir(explicitDir);
    EXPECT_FALSE(fs::exists(explicitDir));
    EXPECT_EQ(DataPaths::File("settings.json"), explicitDir / "settings.json");
    EXPECT_TRUE(fs::is_directory(explicitDir));

    DataPaths::SetDataDir({});
    EXPECT_EQ(DataPaths::DataDir(), dir.Path() / "xdg" / "gobble");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "xdg" / "gobble"));
}

TEST(DataPaths, FolderThatCannotBeCreatedIsReportedOnce) {
    Gobble::Test::TempDir dir;
    const fs::path blocker = dir.Path() / "file";
    std::ofstream(blocker) << "x";
    LogCapture capture;
    DataPaths::SetDataDir(blocker / "data");
    // The path comes back even though it could not be created, because its parent is a regular
    // file. The second call returns the same path without a second error.
    EXPECT_EQ(DataPaths::DataDir(), blocker / "data");
    EXPECT_EQ(DataPaths::DataDir(), blocker / "data");
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find((blocker / "data").string()), std::string::npos);
    DataPaths::SetDataDir({});
}

}  // namespace
}  // namespace Engine
