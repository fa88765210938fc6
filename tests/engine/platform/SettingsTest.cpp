#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Settings.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataPaths::SetDataDir(_dir.Path());
        Settings::Unload();
    }
    void TearDown() override {
        Settings::Unload();
        DataPaths::SetDataDir({});
    }
    fs::path File() const { return _dir.Path() / "settings.json"; }

    Gobble::Test::TempDir _dir;
};

TEST_F(SettingsTest, RoundTripAcrossReloadKeepsKinds) {
    Settings::SetInt("CurLv_Nor", 3);
    Settings::SetInt("negative", -7);
    Settings::SetString("PassLv_Nor", "1,2,");
    Settings::SetString("digits", "42");
    ASSERT_TRUE(Settings::Save());

    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_TRUE(doc["CurLv_Nor"].is_number_integer());
    EXPECT_TRUE(doc["digits"].is_string());

    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 3);
    EXPECT_EQ(Settings::GetInt("negative", 0), -7);
    EXPECT_EQ(Settings::GetString("PassLv_Nor"), "1,2,");
    // A text that looks like a number stays text.
    EXPECT_EQ(Settings::GetString("digits"), "42");
    EXPECT_EQ(Settings::GetInt("digits", -1), -1);
    EXPECT_EQ(Settings::FilePath(), File());
}

TEST_F(SettingsTest, ValuesByKeyWithDefaultsAndHasKey) {
    EXPECT_FALSE(Settings::HasKey("key_joystick"));
    EXPECT_EQ(Settings::GetInt("key_joystick", 1), 1);
    EXPECT_EQ(Settings::GetString("PassLv_Nor", "none"), "none");

    Settings::SetInt("key_joystick", 0);
    Settings::SetString("PassLv_Nor", "");
    EXPECT_TRUE(Settings::HasKey("key_joystick"));
    EXPECT_EQ(Settings::GetInt("key_joystick", 1), 0);
    // An empty text is a stored value, not a missing one.
    EXPECT_TRUE(Settings::HasKey("PassLv_Nor"));
    EXPECT_EQ(Settings::GetString("PassLv_Nor", "none"), "");

    // Setting a key under the other kind replaces it.
    Settings::SetString("key_joystick", "on");
    EXPECT_EQ(Settings::GetInt("key_joystick", 5), 5);
    EXPECT_EQ(Settings::GetString("key_joystick"), "on");

    Settings::DeleteKey("key_joystick");
    EXPECT_FALSE(Settings::HasKey("key_joystick"));
    EXPECT_EQ(Settings::GetInt("key_joystick", 1), 1);
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("PassLv_Nor"));

    // Deletions reach the file too.
    ASSERT_TRUE(Settings::Save());
    Settings::Unload();
    EXPECT_FALSE(Settings::HasKey("key_joystick"));
}

TEST_F(SettingsTest, WrongKindOnDiskGivesTheDefault) {
    WriteAll(File(), R"({"text":"5","int":5,"float":1.5,"big":4294967296,"huge":18446744073709551615,
        "bool":true,"null":null,"list":[1],"object":{"a":1},"min":-2147483648})");
    LogCapture capture;
    Settings::Load(File());
    EXPECT_EQ(Settings::GetInt("text", -1), -1);
    EXPECT_EQ(Settings::GetString("int", "d"), "d");
    for (const char* key : {"float", "big", "huge", "bool", "null", "list", "object"}) {
        EXPECT_EQ(Settings::GetInt(key, -1), -1) << key;
        EXPECT_EQ(Settings::GetString(key, "d"), "d") << key;
        EXPECT_TRUE(Settings::HasKey(key)) << key;
    }
    EXPECT_EQ(Settings::GetInt("min", 0), -2147483648);
    EXPECT_TRUE(capture.Errors().empty());

    // Values of other kinds survive a save untouched.
    Settings::SetInt("int", 6);
    ASSERT_TRUE(Settings::Save());
    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_EQ(doc["float"], 1.5);
    EXPECT_EQ(doc["list"], nlohmann::json::array({1}));
}

TEST_F(SettingsTest, InterruptedSaveLeavesPreviousFileReadable) {
    Settings::SetInt("CurLv_Nor", 1);
    ASSERT_TRUE(Settings::Save());
    const std::string before = ReadAll(File());

    Settings::SetInt("CurLv_Nor", 2);
    Settings::SetString("PassLv_Nor", "1,");
    Settings::InterruptNextSaveAfterTempFile();
    EXPECT_FALSE(Settings::Save());

    // The crash left the new contents in the temporary file and the old file intact.
    const fs::path tmp = AtomicFile::TempPathFor(File());
    ASSERT_TRUE(fs::exists(tmp));
    EXPECT_EQ(nlohmann::json::parse(ReadAll(tmp))["CurLv_Nor"], 2);
    EXPECT_EQ(ReadAll(File()), before);

    // Restart: the stray temporary file is ignored, the previous values load cleanly.
    LogCapture capture;
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 0), 1);
    EXPECT_FALSE(Settings::HasKey("PassLv_Nor"));
    EXPECT_TRUE(capture.Errors().empty());

    // The next save goes through and leaves no temporary file behind.
    Settings::SetInt("CurLv_Nor", 3);
    ASSERT_TRUE(Settings::Save());
    EXPECT_FALSE(fs::exists(tmp));
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 0), 3);
}

TEST_F(SettingsTest, InterruptedSaveKeepsChangesPending) {
    Settings::SetInt("key_musicstate", 0);
    Settings::InterruptNextSaveAfterTempFile();
    EXPECT_FALSE(Settings::Save());
    EXPECT_FALSE(fs::exists(File()));
    // The hook fires once; a later flush writes what the interrupted one did not.
    ASSERT_TRUE(Settings::Save());
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("key_musicstate", 1), 0);
}

TEST_F(SettingsTest, CorruptFileGivesDefaultsOneErrorAndIsKeptAside) {
    struct Case {
        const char* Name;
        std::string Contents;
    };
    const std::vector<Case> cases = {
        {"not json", "{CurLv_Nor: 3"},
        {"truncated", R"({"CurLv_Nor": 3, "PassLv_Nor": "1,)"},
        {"empty file", ""},
        {"array at top level", "[1, 2]"},
        {"bad utf-8", "{\"PassLv_Nor\": \"\xff\xfe\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Gobble::Test::TempDir dir;
        DataPaths::SetDataDir(dir.Path());
        Settings::Unload();
        const fs::path file = dir.Path() / "settings.json";
        WriteAll(file, c.Contents);

        LogCapture capture;
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 1);
        EXPECT_EQ(Settings::GetString("PassLv_Nor"), "");
        EXPECT_FALSE(Settings::HasKey("CurLv_Nor"));
        ASSERT_EQ(capture.Errors().size(), 1u);
        const std::string error = capture.Errors()[0];
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;

        const auto aside = FilesStartingWith(dir.Path(), "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), c.Contents);
        EXPECT_NE(error.find(aside[0].string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(file));

        // Play goes on: new values save into a fresh file, the kept-aside copy stays.
        Settings::SetInt("CurLv_Nor", 2);
        ASSERT_TRUE(Settings::Save());
        Settings::Unload();
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);
        EXPECT_EQ(capture.Errors().size(), 1u);
        EXPECT_EQ(ReadAll(aside[0]), c.Contents);
    }
}

TEST_F(SettingsTest, SecondCorruptFileInTheSameSecondDoesNotReplaceTheFirst) {
    WriteAll(File(), "first");
    Settings::Load(File());
    WriteAll(File(), "second");
    Settings::Load(File());
    const auto aside = FilesStartingWith(_dir.Path(), "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadAll(aside[0]), ReadAll(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SettingsTest, SettingsFileThatIsAFolderIsKeptAside) {
    fs::create_directories(File() / "inner");
    LogCapture capture;
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 4), 4);
    EXPECT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(FilesStartingWith(_dir.Path(), "settings.json.corrupt-").size(), 1u);
    Settings::SetInt("CurLv_Nor", 5);
    EXPECT_TRUE(Settings::Save());
}

TEST_F(SettingsTest, FailedSaveIsReportedAndChangesStayPending) {
    // A regular file where the settings folder should be: nothing can be created under it.
    const fs::path blocker = _dir.Path() / "blocker";
    WriteAll(blocker, "x");
    const fs::path file = blocker / "settings.json";
    Settings::Load(file);
    Settings::SetInt("CurLv_Nor", 2);

    LogCapture capture;
    EXPECT_FALSE(Settings::Save());
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0].rfind("Settings could not be saved to \"" + file.string() + "\": ", 0), 0u)
        << capture.Errors()[0];
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);

    // Once the way is clear, the pending change is written.
    fs::remove(blocker);
    fs::create_directories(blocker);
    EXPECT_TRUE(Settings::Save());
    Settings::Load(file);
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);
}

TEST_F(SettingsTest, SaveWithoutChangesWritesNothing) {
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 1);
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(fs::exists(File()));
    // Writing back the value already stored is no change either.
    WriteAll(File(), R"({"CurLv_Nor": 1})");
    Settings::Load(File());
    Settings::SetInt("CurLv_Nor", 1);
    fs::remove(File());
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SettingsTest, TextWithInvalidUtf8StillSaves) {
    Settings::SetString("name", "ab\xff");
    Settings::SetInt("CurLv_Nor", 2);
    ASSERT_TRUE(Settings::Save());
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);
    EXPECT_EQ(Settings::GetString("name"), "ab\xEF\xBF\xBD");
}

TEST_F(SettingsTest, LazyLoadUsesTheDataFolder) {
    const fs::path nested = _dir.Path() / "a" / "b";
    DataPaths::SetDataDir(nested);
    Settings::Unload();
    Settings::SetInt("key_VibatorState", 0);
    ASSERT_TRUE(Settings::Save());
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

}  // namespace
}  // namespace Engine
