/*
 * Sends the level start and level win events and measures the play time between them. LevelStart
 * stores the game time that LevelComplete subtracts, so the two calls belong together in that
 * order.
 */
#include "game/flow/AnalyticsManager.h"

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
    // One shared start time: a restarted level overwrites it, so only the last attempt is
    // measured.
    lvTimer = Engine::Time::GameTime();
}

void AnalyticsManager::LevelComplete(uint32_t id) {
    // A start at 10.5 and a win at 72.25 give 61.75, which is sent as 61.
    const auto useTime = static_cast<int64_t>(std::floor(Engine::Time::GameTime() - lvTimer));
    Engine::Analytics::LogEvent(kLevelWin,
                                {{kLevelName, static_cast<int64_t>(id)}, {kLevelUseTime, useTime}});
}
