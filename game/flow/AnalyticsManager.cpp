/*
 * Sends an analytics event when a level starts and another when it is won, and checks at start-up
 * that the service can be used. LevelStart stores the game time in the shared lvTimer, and
 * LevelComplete measures from it, so LevelStart has to come first for the time to be that level's.
 */
#include "game/flow/AnalyticsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "game/core/MDebug.h"

namespace {
constexpr std::string_view kLevelEnter = "level_enter";
constexpr std::string_view kLevelWin = "level_win";
constexpr std::string_view kLevelName = "level_name";
constexpr std::string_view kLevelUseTime = "level_usetime";
}  // namespace

void AnalyticsManager::Initialize() {
    Engine::Analytics::CheckDependencies([](Engine::EAnalyticsStatus status) {
        if (status != Engine::EAnalyticsStatus::Available)
            GameLogic::MDebug::LogError("Could not resolve all analytics dependencies: " +
                                        std::string(Engine::ToString(status)));
    });
}

void AnalyticsManager::LevelStart(uint32_t id) {
    Engine::Analytics::LogEvent(kLevelEnter, {{kLevelName, static_cast<int64_t>(id)}});
    lvTimer = Engine::Time::GameTime();
}

int32_t AnalyticsManager::LevelUseTime() {
    // A start time later than the clock gives 0, not a negative number. Started at 12.5 and asked
    // at 75.2, the difference 62.7 becomes 62. Asking does not stop the timer, so a later call
    // gives a larger number.
    return static_cast<int32_t>(std::floor(std::max(Engine::Time::GameTime() - lvTimer, 0.0f)));
}

void AnalyticsManager::LevelComplete(uint32_t id) {
    const auto useTime = static_cast<int64_t>(LevelUseTime());
    Engine::Analytics::LogEvent(kLevelWin,
                                {{kLevelName, static_cast<int64_t>(id)}, {kLevelUseTime, useTime}});
}
