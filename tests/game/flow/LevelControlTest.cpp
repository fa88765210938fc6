#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/config/LevelDataConfig.h"
#include "game/flow/LevelControl_Nor.h"
#include "tests/support/TempDir.h"

namespace GameLogic {
namespace {

using Assets::Config::LevelData;
using Assets::Config::LevelDataConfig;
using Engine::Settings;

constexpr const char* kCur = "CurLv_Nor";
constexpr const char* kPass = "PassLv_Nor";
constexpr const char* kStars = "LvStars_Nor";
constexpr const char* kBest = "LvBest_Nor";

std::unique_ptr<LevelDataConfig> MakeTable(uint32_t count) {
    auto table = std::make_unique<LevelDataConfig>();
    for (uint32_t id = 1; id <= count; ++id) {
        auto row = std::make_unique<LevelData>();
        row->ID = id;
        row->SceneName = "Level" + std::to_string(id);
        row->PlayerInitWeight = 10;
        row->ParTime = id == 3 ? 0 : 60;  // level 3 has no par time
        table->AddData(std::move(row));
    }
    table->DeserializeDataMember();
    return table;
}

class LevelControlTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Load(_dir.Path() / "settings.json"); }
    void TearDown() override { Settings::Unload(); }

    // A launch: the stored values survive through the settings file, as on the phone.
    std::unique_ptr<LevelControl_Nor> Launch(const LevelDataConfig& table) {
        Settings::Save();
        Settings::Unload();
        Settings::Load(_dir.Path() / "settings.json");
        auto ctrl = std::make_unique<LevelControl_Nor>(nullptr, kCur, kPass, &table, kStars, kBest);
        ctrl->Initialize();
        return ctrl;
    }
    // A win of the current level after `seconds` with `bites`, as the level manager records it.
    static LevelResult Win(LevelControlBase& ctrl, int32_t seconds, int32_t bites) {
        LevelResult r = ctrl.RecordResult(seconds, bites);
        ctrl.LevelComplete();
        return r;
    }
    // Plays the current level to a win and moves on, as "Next" does.
    static void WinAndNext(LevelControlBase& ctrl) {
        ctrl.LevelComplete();
        ctrl.AddLevelID();
    }

    Gobble::Test::TempDir _dir;
};

TEST_F(LevelControlTest, FreshInstallStartsAtLevelOneWithOnlyItUnlocked) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_TRUE(ctrl->IsLevelUnlock(1));
    EXPECT_FALSE(ctrl->IsLevelUnlock(2));
    EXPECT_FALSE(ctrl->IsLevelUnlock(3));
    EXPECT_EQ(ctrl->MinLvID(), 1u);
    EXPECT_EQ(ctrl->MaxLvID(), 3u);
    EXPECT_FALSE(ctrl->IsLastLevel());
}

TEST_F(LevelControlTest, WinningLevelOneStoresItAndUnlocksLevelTwo) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    ctrl->LevelComplete();
    // An entry is written with a comma behind it, so even a single passed level ends in one.
    EXPECT_EQ(Settings::GetString(kPass), "1,");
    EXPECT_TRUE(ctrl->IsLevelUnlock(2));
    EXPECT_FALSE(ctrl->IsLevelUnlock(3));
    // The win itself does not move the stored current level; moving on does.
    EXPECT_FALSE(Settings::HasKey(kCur));
    ctrl->AddLevelID();
    EXPECT_EQ(ctrl->CurLvID(), 2u);
    EXPECT_EQ(Settings::GetInt(kCur), 2);
}

TEST_F(LevelControlTest, LevelWonTwiceIsStoredOnce) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    ctrl->LevelComplete();
    ctrl->LevelComplete();
    EXPECT_EQ(Settings::GetString(kPass), "1,");
    EXPECT_EQ(ctrl->PassLvs(), std::vector<uint32_t>{1});
    // And after a relaunch the counter still unlocks exactly the next level.
    ctrl = Launch(*table);
    EXPECT_TRUE(ctrl->IsLevelUnlock(2));
    EXPECT_FALSE(ctrl->IsLevelUnlock(3));
}

// Which level a launch starts at, by what is stored.
TEST_F(LevelControlTest, LaunchPicksTheStartLevelFromStoredProgress) {
    struct Case {
        const char* Name;
        uint32_t Levels;
        const char* Passed;
        int StoredCur;  // 0: not stored
        uint32_t Expected;
    };
    // Two rules decide. With all levels passed the stored level is used, or the first if none is
    // stored. Otherwise the stored level is ignored and the highest unlocked one is taken: "1,2,"
    // of three levels starts at 3 although 1 is stored.
    const Case cases[] = {
        {"all passed restores the stored level", 3, "1,2,3,", 2, 2},
        {"partly passed jumps to the highest unlocked", 3, "1,2,", 1, 3},
        {"nothing passed ignores a stored level", 3, "", 3, 1},
        {"passed in another order still counts", 3, "2,1,", 1, 3},
        {"single level, passed, restores it", 1, "1,", 1, 1},
        {"all passed, nothing stored, starts at the first", 3, "1,2,3,", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the level stored by an earlier case would leak into the last one, which
        // needs the key to be absent.
        Settings::DeleteAll();
        Settings::SetString(kPass, c.Passed);
        if (c.StoredCur) Settings::SetInt(kCur, c.StoredCur);
        auto table = MakeTable(c.Levels);
        auto ctrl = Launch(*table);
        EXPECT_EQ(ctrl->CurLvID(), c.Expected);
    }
}

TEST_F(LevelControlTest, MovingOnFromTheLastLevelWrapsToTheFirst) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    WinAndNext(*ctrl);
    WinAndNext(*ctrl);
    // Wins on levels 1 and 2 lead here; the wrap can only be tested from the last level, so stop
    // if it was not reached.
    ASSERT_EQ(ctrl->CurLvID(), 3u);
    EXPECT_TRUE(ctrl->IsLastLevel());
    WinAndNext(*ctrl);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_EQ(Settings::GetInt(kCur), 1);
    EXPECT_EQ(Settings::GetString(kPass), "1,2,3,");
    // Every level passed: the stored level is what the next launch uses.
    ctrl = Launch(*table);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
}

TEST_F(LevelControlTest, SingleLevelTableReplaysItsOnlyLevel) {
    auto table = MakeTable(1);
    auto ctrl = Launch(*table);
    ASSERT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_TRUE(ctrl->IsLastLevel());
    ctrl->LevelComplete();
    EXPECT_EQ(Settings::GetString(kPass), "1,");
    // The right side runs first, so the new controller is initialized while the old one still
    // exists; the assignment then destroys the old one.
    ctrl = Launch(*table);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    ctrl->AddLevelID();
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_EQ(Settings::GetInt(kCur), 1);
}

TEST_F(LevelControlTest, ChoosingALevelIsStoredOnlyOnceEveryLevelIsPassed) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    WinAndNext(*ctrl);  // level 2 current and stored, levels 1 and 2 unlocked
    // Level 1 is unlocked, so the choice takes effect in memory, while the stored value stays at 2
    // from the move above.
    ctrl->SetCurLevel(1);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_EQ(Settings::GetInt(kCur), 2);  // not stored before the game is finished
    ctrl->SetCurLevel(3);                  // locked: nothing changes
    EXPECT_EQ(ctrl->CurLvID(), 1u);

    // With the list now complete, the launch starts at the stored level 2, which makes the choice
    // of level 3 a real change.
    Settings::SetString(kPass, "1,2,3,");
    ctrl = Launch(*table);
    ctrl->SetCurLevel(3);
    EXPECT_EQ(ctrl->CurLvID(), 3u);
    EXPECT_EQ(Settings::GetInt(kCur), 3);
}

TEST_F(LevelControlTest, StoredLevelOutsideTheTableFallsBackToTheFirst) {
    auto table = MakeTable(3);
    // A stored level is only looked at when all levels are passed; with a shorter list the 9 below
    // would go unnoticed.
    Settings::SetString(kPass, "1,2,3,");
    Settings::SetInt(kCur, 9);
    // Has to exist before Launch, because the message is logged while the controller starts.
    Engine::LogCapture log;
    auto ctrl = Launch(*table);
    ASSERT_NE(ctrl->CurLevelData(), nullptr);
    EXPECT_EQ(ctrl->CurLvID(), 1u);
    EXPECT_EQ(log.Count("CurLv_Nor holds level 9, which is not in the level table; using level 1"), 1u);
}

TEST_F(LevelControlTest, DamagedPassedListIsRepairedAndPlayGoesOn) {
    struct Case {
        const char* Stored;
        const char* Repaired;  // stored after the launch
        const char* Dropped;   // as the line names them; nullptr: nothing dropped, no line
        // In these rows it is one more than the number of levels kept: "1,2,9," keeps two and
        // gives 3.
        uint32_t Unlocked;     // the unlock counter: levels up to it are playable
    };
    // The text is rewritten only when an entry is dropped; empty entries and spaces around a
    // number are accepted and stay as they were. Signs, exponents, hex and other separators make
    // an entry invalid as a whole, so "1;2" does not yield level 1.
    const Case cases[] = {
        {"1,x,", "1,", "'x'", 2},
        {"-1,", "", "'-1'", 1},
        {"99999999999,", "", "'99999999999'", 1},
        // Would wrap the counter around to 0 and lock every level.
        {"4294967295,", "", "'4294967295'", 1},
        {"1,2,9,", "1,2,", "'9'", 3},  // a level the table no longer has
        {"0,1,", "1,", "'0'", 2},
        {"1,,2", "1,,2", nullptr, 3},
        {"2, 1 ,", "2, 1 ,", nullptr, 3},
        {"1;2,1e3,0x2,+1,", "", "'1;2', '1e3', '0x2', '+1'", 1},
        {"3,2,1,", "3,2,1,", nullptr, 4},
    };
    auto table = MakeTable(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Settings::DeleteAll();
        Settings::SetString(kPass, c.Stored);
        Settings::Save();
        Engine::LogCapture log;
        // Declared outside the macro below, whose statement has a scope of its own, so that the
        // checks after it can still use the controller.
        std::unique_ptr<LevelControl_Nor> ctrl;
        ASSERT_NO_THROW(ctrl = Launch(*table));
        ASSERT_NE(ctrl->CurLevelData(), nullptr);
        EXPECT_EQ(ctrl->CurUnlockID(), c.Unlocked);
        EXPECT_TRUE(ctrl->IsLevelUnlock(1));
        // For "3,2,1," this asks for level 5, which is beyond the table and must count as locked
        // too.
        EXPECT_FALSE(ctrl->IsLevelUnlock(c.Unlocked + 1));
        EXPECT_EQ(Settings::GetString(kPass), c.Repaired);
        if (c.Dropped == nullptr) {
            EXPECT_TRUE(log.Errors().empty());
            continue;
        }
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(line.rfind(std::string("PassLv_Nor held entries that are not levels of the table (") +
                                 c.Dropped + "); dropped them, the settings as they were are kept in \"",
                             0),
                  0u)
            << line;
        // The copy kept aside holds the text as it was stored.
        const size_t open = line.rfind(" \"") + 2;
        // The path is the quoted end of the line. If the last space and quote begin at 100 and the
        // line has 109 characters, open is 102 and the length 6, which leaves out the closing
        // quote.
        const std::filesystem::path copy = line.substr(open, line.size() - open - 1);
        std::ifstream in(copy);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(kept.find(c.Stored), std::string::npos) << kept;
        std::filesystem::remove(copy);
    }
    // A repaired list is mended on disk: the next launch is quiet.
    Settings::SetString(kPass, "1,x,");
    Settings::Save();
    Launch(*table);
    // Starts after the launch that does the repair, so that launch's own error is not counted.
    Engine::LogCapture log;
    auto ctrl = Launch(*table);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(ctrl->PassLvs(), std::vector<uint32_t>{1});
}

TEST(LevelStarsTest, OneForTheWinOneWithinParOneForAtMostOneBite) {
    struct Case {
        const char* What;
        int32_t Seconds, Bites, Par, Stars;
    };
    const Case cases[] = {
        {"win only: slow and bitten", 61, 2, 60, 1},
        {"within par, bitten twice", 60, 2, 60, 2},
        {"slow, one bite", 90, 1, 60, 2},
        {"within par, no bite", 30, 0, 60, 3},
        {"within par, one bite", 59, 1, 60, 3},
        {"two bites", 10, 2, 60, 2},
        {"no par time: never the time star", 1, 0, 0, 2},
        {"no par time, bitten", 1, 5, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRecords::StarsFor(c.Seconds, c.Bites, c.Par), c.Stars) << c.What;
}

TEST_F(LevelControlTest, StarsAndBestTimesAreStoredAndOnlyEverGetBetter) {
    auto table = MakeTable(3);
    auto ctrl = Launch(*table);
    LevelResult r = Win(*ctrl, 74, 2);  // level 1, par 60: one star
    EXPECT_EQ(r.Level, 1u);
    EXPECT_EQ(r.Stars, 1);
    EXPECT_EQ(r.BestSeconds, 74);
    EXPECT_FALSE(r.NewBest);  // a first win has nothing to beat
    ctrl->AddLevelID();
    r = Win(*ctrl, 95, 0);  // level 2: slow, no bite
    EXPECT_EQ(r.Stars, 2);
    EXPECT_EQ(Settings::GetString(kStars), "1:1,2:2,");
    EXPECT_EQ(Settings::GetString(kBest), "1:74,2:95,");

    // Read back by the next launch; a better replay of level 1 replaces both, a worse one neither.
    ctrl = Launch(*table);
    EXPECT_EQ(ctrl->Records().StarsOf(1), 1);
    EXPECT_EQ(ctrl->Records().BestOf(2), 95);
    EXPECT_EQ(ctrl->Records().TotalStars(), 3);
    ctrl->SetCurLevel(1);
    r = Win(*ctrl, 50, 1);
    EXPECT_EQ(r.Stars, 3);
    EXPECT_TRUE(r.NewBest);
    EXPECT_EQ(r.BestSeconds, 50);
    r = Win(*ctrl, 80, 3);
    EXPECT_EQ(r.Stars, 1);
    EXPECT_EQ(r.BestStars, 3);
    EXPECT_EQ(r.BestSeconds, 50);
    EXPECT_FALSE(r.NewBest);
    // Faster but bitten: the time improves, the stars stay at the most earned.
    r = Win(*ctrl, 45, 4);
    EXPECT_TRUE(r.NewBest);
    EXPECT_EQ(r.BestStars, 3);
    ctrl = Launch(*table);
    EXPECT_EQ(Settings::GetString(kStars), "1:3,2:2,");
    EXPECT_EQ(Settings::GetString(kBest), "1:45,2:95,");
    EXPECT_EQ(ctrl->Records().TotalStars(), 5);
    EXPECT_EQ(ctrl->Records().TotalBestSeconds(), 140);
}

TEST_F(LevelControlTest, DamagedRecordsAreRepairedWithOneLine) {
    struct Case {
        const char* Key;
        const char* Stored;
        const char* Repaired;
        const char* Dropped;  // nullptr: nothing dropped, no line
    };
    const Case cases[] = {
        {kStars, "1:3,2:2,", "1:3,2:2,", nullptr},
        {kStars, "2:2, 1:3", "1:3,2:2,", nullptr},  // read as the player wrote it, stored in order
        {kStars, "1:3,x,2:9,9:1,", "1:3,", "'x', '2:9', '9:1'"},
        {kStars, "1:0,2:-1,3,:2,1:2:3,", "", "'1:0', '2:-1', '3', ':2', '1:2:3'"},
        {kStars, "1:2,1:3,", "1:3,", nullptr},  // a doubled level keeps the better
        {kBest, "1:74,2:95,", "1:74,2:95,", nullptr},
        {kBest, "1:74,1:60,", "1:60,", nullptr},
        {kBest, "1:-5,2:1e3,3:99999999999,", "", "'1:-5', '2:1e3', '3:99999999999'"},
    };
    auto table = MakeTable(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Stored);
        Settings::DeleteAll();
        Settings::SetString(c.Key, c.Stored);
        Settings::Save();
        Engine::LogCapture log;
        std::unique_ptr<LevelControl_Nor> ctrl;
        ASSERT_NO_THROW(ctrl = Launch(*table));
        if (c.Dropped == nullptr) {
            EXPECT_TRUE(log.Errors().empty());
            continue;
        }
        EXPECT_EQ(Settings::GetString(c.Key), c.Repaired);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(
            log.Errors()[0].rfind(std::string(c.Key) +
                                      " held entries that are not results of levels of the "
                                      "table (" +
                                      c.Dropped + "); dropped them, the settings as they were are kept in",
                                  0),
            0u)
            << log.Errors()[0];
        const std::string line = log.Errors()[0];
        const size_t open = line.rfind(" \"") + 2;
        std::filesystem::remove(line.substr(open, line.size() - open - 1));
    }
}

}  // namespace
}  // namespace GameLogic
