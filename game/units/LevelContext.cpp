/*
 * Keeps the level's enemy list free of duplicates and answers the world's questions about the
 * running level. Each query asks the bound host again, so no pointer to a former level is kept
 * here.
 */
#include "game/units/LevelContext.h"

#include <algorithm>

#include "game/units/Enemy.h"
#include "game/units/Player.h"

namespace GameLogic {

void LevelUnits::RegisterEnemy(Units::Enemy* unit) {
    if (!unit) return;
    const Engine::Handle<Units::Enemy> handle(unit);
    if (std::find(Units.begin(), Units.end(), handle) == Units.end()) Units.push_back(handle);
}

void LevelUnits::RemoveEnemy(Units::Enemy* unit) {
    if (!unit) return;
    const Engine::Handle<Units::Enemy> handle(unit);
    const auto it = std::find(Units.begin(), Units.end(), handle);
    // A second removal finds nothing and changes nothing; erase keeps the others in registration
    // order.
    if (it != Units.end()) Units.erase(it);
}

Units::Player* LevelContext::Player() {
    LevelHost* host = Host();
    return host ? host->Player.Get() : nullptr;
}

LevelUnits* LevelContext::Container() {
    LevelHost* host = Host();
    return host ? host->Container() : nullptr;
}

const Assets::Config::LevelData* LevelContext::CurLevelData() {
    LevelHost* host = Host();
    return host ? host->CurLevelData() : nullptr;
}

}  // namespace GameLogic
