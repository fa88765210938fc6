/*
 * Looks up the player, container and level data through the current host on each call, giving
 * nullptr without a host, so callers must check the result.
 */
#include "game/level/LevelContext.h"

#include "game/level/LevelContainer.h"
#include "game/units/Player.h"

namespace GameLogic {

Units::Player* LevelContext::Player() {
    LevelHost* host = Host();
    return host ? host->Player.Get() : nullptr;
}

LevelContainer* LevelContext::Container() {
    LevelHost* host = Host();
    return host ? host->LevelContainer.Get() : nullptr;
}

const Assets::Config::LevelData* LevelContext::CurLevelData() {
    LevelHost* host = Host();
    return host ? host->CurLevelData() : nullptr;
}

}  // namespace GameLogic
