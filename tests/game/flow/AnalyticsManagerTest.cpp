/*
 * Checks the level events that the analytics manager writes, one JSON object per line, to a file
 * in the data directory. The fixture redirects that directory to a temporary one and resets the
 * clock; tests then advance game time with Play, report a level's start or completion, and read
 * the file back through Events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/DataPaths.h"
#include "game/flow/AnalyticsManager.h"
#include "tests/support/TempDir.h"

namespace {

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataPaths::SetDataDir(_dir.Path());
        Engine::Time::Reset();
        // A static that outlives each test; a start time left over from an earlier one would shift
        // the play time measured here.
        AnalyticsManager::lvTimer = 0.0f;
    }
    void TearDown() override {
        Engine::DataPaths::SetDataDir({});
        Engine::Time::Reset();
    }

    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(_dir.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Advances game time by `seconds` in frames of at most 0.25 s.
    static void Play(float seconds) {
        while (seconds > 0.0f) {
            const float dt = seconds < 0.25f ? seconds : 0.25f;
            Engine::Time::BeginFrame(dt);
            seconds -= dt;
        }
    }

    Gobble::Test::TempDir _dir;
};

TEST_F(AnalyticsManagerTest, LevelEnterAndWinCarryTheLevelIdAndWholeSecondsPlayed) {
    // Puts the start at 3.0, so the win at 98.7 must report the difference, 95.7, cut to 95; using
    // the clock itself would give 98.
    Play(3.0f);  // the level starts after the game has run a while
    AnalyticsManager::LevelStart(2);
    Play(95.7f);
    AnalyticsManager::LevelComplete(2);

    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_enter");
    // Compares the whole object, so an extra parameter on the enter event fails too.
    EXPECT_EQ(events[0]["params"], nlohmann::json({{"level_name", 2}}));
    EXPECT_EQ(events[1]["event"], "level_win");
    EXPECT_EQ(events[1]["params"]["level_name"], 2);
    EXPECT_EQ(events[1]["params"]["level_usetime"], 95);  // rounded down, not to the nearest
}

TEST_F(AnalyticsManagerTest, WinWithoutAStartInThisRunMeasuresFromZero) {
    Play(12.5f);
    AnalyticsManager::LevelComplete(1);
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    // With the start time still 0 from SetUp, the result is 12.5 - 0, cut to 12.
    EXPECT_EQ(events[0]["params"]["level_usetime"], 12);
}

}  // namespace
