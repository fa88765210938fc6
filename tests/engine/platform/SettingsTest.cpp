#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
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
    // Binary mode keeps the bytes exact for comparisons. A missing file gives an empty text just
    // as an empty file does, so tests that care about the difference ask fs::exists.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    // The stream closes when the function returns, so the text is in the file before the next step
    // reads it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Looks at the folder itself, not at subfolders. The order of the results is unspecified, which is
// why callers expecting two files sort the contents before comparing.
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
        // Unload makes the next access load from the folder just set; without it, values left by
        // an earlier test could still answer.
        Settings::Unload();
    }
    void TearDown() override {
        // Values still pending are dropped here, before the shared folder setting is reset and the
        // temporary folder goes away.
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
    // Text made of digits is the hard case for keeping kinds: it must be quoted in the file, or it
    // would load as a number.
    Settings::SetString("digits", "42");
    ASSERT_TRUE(Settings::Save());

    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_TRUE(doc["CurLv_Nor"].is_number_integer());
    EXPECT_TRUE(doc["digits"].is_string());

    // From here on the answers come from the file; without this the getters would merely repeat
    // what is in memory.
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
    // Asking for a missing key returns the default without storing it. A key present under the
    // wrong kind is treated differently when loaded from disk, as a later test shows.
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
    EXPECT_EQ(Settings::GetString("key_joystick"), "on");
    EXPECT_EQ(Settings::GetInt("key_joystick", 5), 5);

    Settings::DeleteKey("key_joystick");
    EXPECT_FALSE(Settings::HasKey("key_joystick"));
    EXPECT_EQ(Settings::GetInt("key_joystick", 1), 1);
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("PassLv_Nor"));

    // Deletions reach the file too.
    ASSERT_TRUE(Settings::Save());
    // Reloading proves the deletion was saved; a key removed only from memory would come back
    // here.
    Settings::Unload();
    EXPECT_FALSE(Settings::HasKey("key_joystick"));
}

TEST_F(SettingsTest, WrongKindOnDiskIsReportedOnceAndReplacedByTheDefault) {
    // The numbers sit at the edges of a 32-bit int: 4294967296 is 2^32 and 18446744073709551615 is
    // 2^64 - 1, too large even for a signed 64-bit value, while -2147483648 is the lowest int and
    // must be accepted.
    WriteAll(File(), R"({"text":"5","int":5,"float":1.5,"big":4294967296,"huge":18446744073709551615,
        "bool":true,"null":null,"list":[1],"object":{"a":1},"min":-2147483648,"kept":[2]})");
    LogCapture capture;
    Settings::Load(File());
    EXPECT_EQ(Settings::GetInt("text", -1), -1);
    EXPECT_EQ(Settings::GetString("int", "d"), "d");
    for (const char* key : {"float", "big", "huge", "bool", "null", "list", "object"}) {
        EXPECT_EQ(Settings::GetInt(key, -1), -1) << key;
        // Replaced: asked again, the default is now a stored value of the right kind.
        EXPECT_EQ(Settings::GetInt(key, -2), -1) << key;
    }
    EXPECT_EQ(Settings::GetInt("min", 0), -2147483648);
    EXPECT_TRUE(capture.Errors().empty());
    const auto warnings = capture.Texts(ELogLevel::Warning);
    // Nine warnings are one for "text", one for "int" and seven from the loop. The second question
    // per key and the valid "min" add none. Index 3 below is "big", because "float" takes index 2.
    ASSERT_EQ(warnings.size(), 9u);
    EXPECT_EQ(warnings[0], "Settings value \"text\" in \"" + File().string() +
                               "\" is a text, not a whole number; replaced by the default -1");
    EXPECT_EQ(warnings[1], "Settings value \"int\" in \"" + File().string() +
                               "\" is a number, not a text; replaced by the default \"d\"");
    EXPECT_NE(warnings[3].find("\"big\" in \"" + File().string() + "\" is a number out of range"),
              std::string::npos)
        << warnings[3];

    // The mended values reach the file; values no getter asked for survive untouched.
    ASSERT_TRUE(Settings::Save());
    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_EQ(doc["text"], -1);
    EXPECT_EQ(doc["int"], "d");
    EXPECT_EQ(doc["float"], -1);
    // No getter asked for "kept", so its list is written back as it was, without a warning.
    EXPECT_EQ(doc["kept"], nlohmann::json::array({2}));
}

TEST_F(SettingsTest, InterruptedSaveLeavesPreviousFileReadable) {
    Settings::SetInt("CurLv_Nor", 1);
    ASSERT_TRUE(Settings::Save());
    const std::string before = ReadAll(File());

    Settings::SetInt("CurLv_Nor", 2);
    Settings::SetString("PassLv_Nor", "1,");
    // Arms a one-time stop: the next save writes its temporary file but does not put it in place
    // of the real one.
    Settings::InterruptNextSaveAfterTempFile();
    EXPECT_FALSE(Settings::Save());

    // The crash left the new contents in the temporary file and the old file intact.
    const std::string prefix = AtomicFile::TempPrefixFor(File());
    const auto tmp = FilesStartingWith(_dir.Path(), prefix);
    ASSERT_EQ(tmp.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(tmp[0]))["CurLv_Nor"], 2);
    EXPECT_EQ(ReadAll(File()), before);

    // Restart: the previous values load cleanly and the stray temporary file is cleared away.
    LogCapture capture;
    // Unload stands in for a restart: the pending value 2 is discarded, and the getter below loads
    // the old file, which also triggers the clean-up of temporary files.
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 0), 1);
    EXPECT_FALSE(Settings::HasKey("PassLv_Nor"));
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_TRUE(FilesStartingWith(_dir.Path(), prefix).empty());

    // The next save goes through and leaves no temporary file behind.
    Settings::SetInt("CurLv_Nor", 3);
    ASSERT_TRUE(Settings::Save());
    EXPECT_TRUE(FilesStartingWith(_dir.Path(), prefix).empty());
    Settings::Unload();
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 0), 3);
}

TEST_F(SettingsTest, InterruptedSaveKeepsChangesPending) {
    Settings::SetInt("key_musicstate", 0);
    Settings::InterruptNextSaveAfterTempFile();
    EXPECT_FALSE(Settings::Save());
    // Nothing had been saved before, so a file here would mean the interrupted save had reached
    // its target.
    EXPECT_FALSE(fs::exists(File()));
    // The hook fires once; a later flush writes what the interrupted one did not.
    ASSERT_TRUE(Settings::Save());
    Settings::Unload();
    // The default is 1, so reading 0 proves the value came from the file.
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
        // A folder per case keeps the count of set-aside files at one; sharing a folder would add
        // up the copies of earlier cases.
        Gobble::Test::TempDir dir;
        DataPaths::SetDataDir(dir.Path());
        Settings::Unload();
        const fs::path file = dir.Path() / "settings.json";
        WriteAll(file, c.Contents);

        LogCapture capture;
        // This first access loads the file. The two questions after it use the result of that
        // load, so three accesses still give a single error.
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 1);
        EXPECT_EQ(Settings::GetString("PassLv_Nor"), "");
        EXPECT_FALSE(Settings::HasKey("CurLv_Nor"));
        ASSERT_EQ(capture.Errors().size(), 1u);
        const std::string error = capture.Errors()[0];
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;

        const auto aside = FilesStartingWith(dir.Path(), "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The damaged bytes are kept exactly, so a player's progress could still be recovered by
        // hand.
        EXPECT_EQ(ReadAll(aside[0]), c.Contents);
        EXPECT_NE(error.find(aside[0].string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(file));

        // Play goes on: new values save into a fresh file, the kept-aside copy stays.
        Settings::SetInt("CurLv_Nor", 2);
        ASSERT_TRUE(Settings::Save());
        Settings::Unload();
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);
        // The count is still one after a save and a reload: the fresh file is valid and the copy
        // set aside is not looked at again.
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
    // Two loads in quick succession must choose different names for their copies; if the names
    // clashed, one text would be lost and only one file found.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadAll(aside[0]), ReadAll(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SettingsTest, FileThatIsNoPlainSmallFileIsKeptAsideWithoutWaiting) {
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas below capture nothing; they get
        // the path as an argument.
        void (*Make)(const fs::path& file);
        const char* Reason;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inner"); }, "is not a regular file"},
        // Opened for reading without a writer, a pipe would block start-up forever.
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
        {"oversized",
         [](const fs::path& f) {
             // The wrapping adds 9 characters, 7 before the run of x and 2 after it, so the file
             // is kMaxFileBytes + 9 bytes long: valid JSON that is refused for its size alone.
             WriteAll(f, "{\"a\": \"" + std::string(Settings::kMaxFileBytes, 'x') + "\"}");
         },
         "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Gobble::Test::TempDir dir;
        DataPaths::SetDataDir(dir.Path());
        Settings::Unload();
        const fs::path file = dir.Path() / "settings.json";
        // The obstacle is put in place after Unload and before the first getter, so the load meets
        // it.
        c.Make(file);

        LogCapture capture;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 4), 4);
        // The time limit matters for the device: /dev/zero has no end, so reading it to the end
        // would never finish.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find(c.Reason), std::string::npos) << capture.Errors()[0];
        // Whatever stood at the path is moved as it is, including a folder with something inside,
        // which leaves the name free for the save below.
        EXPECT_EQ(FilesStartingWith(dir.Path(), "settings.json.corrupt-").size(), 1u);
        Settings::SetInt("CurLv_Nor", 5);
        EXPECT_TRUE(Settings::Save());
        Settings::Unload();
        EXPECT_EQ(Settings::GetInt("CurLv_Nor", 4), 5);
    }
}

TEST_F(SettingsTest, FileJustUnderTheCapLoads) {
    // The same 9 wrapping characters around kMaxFileBytes - 10 give kMaxFileBytes - 1, one byte
    // under the cap: 1048575 for a cap of 1048576.
    const std::string text = "{\"a\": \"" + std::string(Settings::kMaxFileBytes - 10, 'x') + "\"}";
    ASSERT_LE(text.size(), Settings::kMaxFileBytes);
    WriteAll(File(), text);
    LogCapture capture;
    EXPECT_EQ(Settings::GetString("a").size(), Settings::kMaxFileBytes - 10);
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(SettingsTest, ChangeIsWrittenHalfASecondLaterFromTheFrameLoop) {
    Settings::SetInt("CurLv_Nor", 1);
    // Saving first leaves a known value 1 on disk and nothing pending, so the delay measured below
    // belongs to the change to 2.
    ASSERT_TRUE(Settings::Save());
    Settings::SetInt("CurLv_Nor", 2);
    // Frames right after the change leave it pending: a burst of changes costs one write.
    EXPECT_TRUE(Settings::SaveIfDue());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["CurLv_Nor"], 1);
    // 600 ms is a little over the half-second delay, so the next call finds the change due.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(Settings::SaveIfDue());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["CurLv_Nor"], 2);
}

namespace {

// Another process's lock on `file`, as a second game on the same data folder holds it (a lock of
// its own open file, so it conflicts with this process's locks too).
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : _fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (_fd >= 0 && ::flock(_fd, LOCK_EX | LOCK_NB) != 0) Release();
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return _fd >= 0; }
    void Release() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd;
};

std::string Longer(std::string_view onDisk, std::string_view ours) {
    return std::string(onDisk.size() > ours.size() ? onDisk : ours);
}
int Higher(int onDisk, int ours) { return std::max(onDisk, ours); }

}  // namespace

TEST_F(SettingsTest, SecondInstanceSaysSoOnceAndStillSaves) {
    Settings::SetString("PassLv_Nor", "1,");
    ASSERT_TRUE(Settings::Save());
    Settings::Unload();

    HeldLock first(_dir.Path() / "settings.json.lock");
    ASSERT_TRUE(first.Held());
    LogCapture capture;
    EXPECT_EQ(Settings::GetString("PassLv_Nor"), "1,");
    EXPECT_TRUE(Settings::AnotherInstance());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, "Settings: another instance is using \"" + File().string() +
                                           "\"; this one merges its changes into the file at each save");
    Settings::SetString("PassLv_Nor", "1,2,");
    EXPECT_TRUE(Settings::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["PassLv_Nor"], "1,2,");
    EXPECT_FALSE(Settings::SaveFailed());
    EXPECT_EQ(capture.Lines().size(), 1u);

    // Once the first copy is gone, the next start is the first itself.
    first.Release();
    Settings::Unload();
    EXPECT_FALSE(Settings::AnotherInstance());
    EXPECT_EQ(Settings::GetString("PassLv_Nor"), "1,2,");
}

TEST_F(SettingsTest, SaveMergesWhatAnotherCopyStoredMeanwhile) {
    Settings::SetMergeRule("PassLv_Nor", &Longer);
    Settings::SetMergeRule("CurLv_Nor", &Higher);
    Settings::SetInt("CurLv_Nor", 2);
    Settings::SetString("PassLv_Nor", "1,");
    Settings::SetInt("key_soundstate", 1);
    Settings::SetInt("key_musicstate", 1);
    ASSERT_TRUE(Settings::Save());

    // The other copy won more, turned the music off, and added a key this one never heard of.
    WriteAll(File(), R"({"CurLv_Nor": 4, "PassLv_Nor": "1,2,3,", "key_soundstate": 1,
                        "key_musicstate": 0, "EndlessBest": 900})");
    // This one passed level 2 (its own view of the list) and switched the sound off.
    Settings::SetInt("CurLv_Nor", 3);
    Settings::SetString("PassLv_Nor", "1,2,");
    Settings::SetInt("key_soundstate", 0);
    LogCapture capture;
    ASSERT_TRUE(Settings::Save());
    const auto stored = nlohmann::json::parse(ReadAll(File()));
    EXPECT_EQ(stored["CurLv_Nor"], 4);          // the better of both
    EXPECT_EQ(stored["PassLv_Nor"], "1,2,3,");  // by the key's rule
    EXPECT_EQ(stored["key_soundstate"], 0);     // changed here: this copy's own
    EXPECT_EQ(stored["key_musicstate"], 0);     // not changed here: the other copy's
    EXPECT_EQ(stored["EndlessBest"], 900);      // kept
    EXPECT_EQ(Settings::GetInt("key_musicstate"), 0);
    EXPECT_TRUE(capture.Errors().empty());

    // The game sets the key again from what it knew before the merge: what the other copy stored
    // stays, though nobody wrote the file since.
    Settings::SetInt("CurLv_Nor", 3);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["CurLv_Nor"], 4);

    // A key without a rule that both changed: this copy's value.
    WriteAll(File(), R"({"CurLv_Nor": 4, "PassLv_Nor": "1,2,3,", "key_joystick": 0})");
    Settings::SetInt("key_joystick", 1);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["key_joystick"], 1);
    Settings::ClearMergeRules();
}

TEST_F(SettingsTest, WriteWaitsForAnotherCopysWriteAndRetries) {
    Settings::SetInt("CurLv_Nor", 1);
    ASSERT_TRUE(Settings::Save());
    Settings::SetInt("CurLv_Nor", 2);
    {
        HeldLock writing(_dir.Path() / "settings.json.write-lock");
        ASSERT_TRUE(writing.Held());
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        // The frame loop never waits: the change stays pending.
        EXPECT_TRUE(Settings::SaveIfDue());
        EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["CurLv_Nor"], 1);
        LogCapture capture;
        EXPECT_FALSE(Settings::Save());  // gives up after a second
        EXPECT_EQ(capture.Errors().size(), 1u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(Settings::SaveIfDue());
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["CurLv_Nor"], 2);
    EXPECT_FALSE(Settings::SaveFailed());
}

TEST_F(SettingsTest, SecondInstanceLeavesAnUnreadableFileInPlace) {
    WriteAll(File(), "{broken");
    const int other =
        ::open((_dir.Path() / "settings.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    LogCapture capture;
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 1);
    EXPECT_EQ(capture.Errors().size(), 1u);
    // Without the lock, even a damaged file is left where it is, since the other instance may be
    // about to replace it. The error is logged and defaults are used all the same.
    EXPECT_EQ(ReadAll(File()), "{broken");
    EXPECT_TRUE(FilesStartingWith(_dir.Path(), "settings.json.corrupt-").empty());
    ::close(other);
}

TEST_F(SettingsTest, WritesUseTheirOwnTemporaryFiles) {
    // Two writes cut short after their temporary files, as two crashed writers would leave them.
    const fs::path target = _dir.Path() / "data.json";
    // With true as the last argument the write stops after its temporary file and still returns an
    // empty text, meaning no error. The target itself does not exist yet.
    ASSERT_EQ(AtomicFile::Write(target, "one", true), "");
    ASSERT_EQ(AtomicFile::Write(target, "two", true), "");
    auto tmp = FilesStartingWith(_dir.Path(), AtomicFile::TempPrefixFor(target));
    ASSERT_EQ(tmp.size(), 2u);
    std::vector<std::string> contents = {ReadAll(tmp[0]), ReadAll(tmp[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"one", "two"}));
    // The process id is part of the temporary name, which keeps writers in different processes
    // apart.
    EXPECT_NE(tmp[0].filename().string().find(std::to_string(::getpid())), std::string::npos);
    EXPECT_EQ(AtomicFile::RemoveStrayTempFiles(target), 2);
    EXPECT_EQ(AtomicFile::Write(target, "three"), "");
    EXPECT_EQ(ReadAll(target), "three");
    EXPECT_EQ(FilesStartingWith(_dir.Path(), "data.json").size(), 1u);
}

TEST_F(SettingsTest, FailedSaveIsReportedAndChangesStayPending) {
    // A regular file where the settings folder should be: nothing can be created under it.
    const fs::path blocker = _dir.Path() / "blocker";
    WriteAll(blocker, "x");
    const fs::path file = blocker / "settings.json";
    Settings::Load(file);
    Settings::SetInt("CurLv_Nor", 2);

    // Capturing starts after the load, so the count below covers the saves alone.
    LogCapture capture;
    EXPECT_FALSE(Settings::Save());
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0].rfind("Settings could not be saved to \"" + file.string() + "\": ", 0), 0u)
        << capture.Errors()[0];
    EXPECT_EQ(Settings::GetInt("CurLv_Nor", 1), 2);
    EXPECT_TRUE(Settings::SaveFailed());
    // Retries (the frame loop's, the one at quit) fail quietly: the fault has had its line.
    EXPECT_FALSE(Settings::Save());
    // The wait makes the pending change due, so SaveIfDue really tries to write and reports the
    // failure instead of returning early.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(Settings::SaveIfDue());
    EXPECT_EQ(capture.Errors().size(), 1u);

    // Once the way is clear, the pending change is written.
    fs::remove(blocker);
    fs::create_directories(blocker);
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(Settings::SaveFailed());
    // Loading the same path again replaces the values in memory, so the 2 below comes from the
    // file.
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
    // The file is removed after loading so that a needless write would show: Save would create it
    // again.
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
    // The byte 0xFF cannot occur in UTF-8, so it is stored as U+FFFD, the replacement character,
    // whose three bytes are EF BF BD. One bad text thus changes slightly instead of making the
    // whole save fail.
    EXPECT_EQ(Settings::GetString("name"), "ab\xEF\xBF\xBD");
}

TEST_F(SettingsTest, LazyLoadUsesTheDataFolder) {
    const fs::path nested = _dir.Path() / "a" / "b";
    DataPaths::SetDataDir(nested);
    Settings::Unload();
    // A setter is the first access after Unload here, so it too has to find the folder; both
    // missing levels, "a" and "b", are created on the way.
    Settings::SetInt("key_VibatorState", 0);
    ASSERT_TRUE(Settings::Save());
    EXPECT_TRUE(fs::exists(nested / "settings.json"));
}

}  // namespace
}  // namespace Engine
