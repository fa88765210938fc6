/*
 * Prepares a scene-placed enemy in two steps: level init hands the behaviour asset to it, and
 * level start brings it alive only if init got through.
 */
#include "game/behaviours/StaticEnemyDriver.h"

#include "engine/core/SceneObject.h"
#include "game/bt/serialization/TreeInfo.h"
#include "game/core/MDebug.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units {

void StaticEnemyDriver::OnLevelInit() {
    // Cleared first, so a failed repeat init cannot leave an old true for OnLevelStart.
    _inited = false;
    Units::Enemy* enemy = Enemy.Get();
    if (!enemy || !BehaviorAsset) {
        MDebug::LogError(GetSceneObject().Name() + " Error: Enemy == null || BehaviorAsset == null ");
        return;
    }
    enemy->Init(BehaviorAsset.get());
    _inited = true;
}

void StaticEnemyDriver::OnLevelStart() {
    if (!_inited) return;
    if (Units::Enemy* enemy = Enemy.Get()) enemy->SetAlive();
}

}  // namespace GameLogic::Units
