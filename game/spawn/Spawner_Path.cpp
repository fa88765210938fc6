/*
 * Writes the path into idle units' blackboards while the pool is being prepared, and sets Attack
 * on each spawn.
 */
#include "game/spawn/Spawner_Path.h"

#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyAction.h"

namespace GameLogic {

void Spawner_Path::PrepareUnit(Units::Enemy& enemy) {
    // Runs first because it gives the unit the tree written to below.
    UnitSpawnerBase::PrepareUnit(enemy);
    if (!Path.empty() && enemy.ActionCtrl().tree)
        enemy.ActionCtrl().tree->blackboard.SetData(BTMapKey::Path, Path);
}

Units::Enemy* Spawner_Path::SpawnUnit() {
    Units::Enemy* enemy = UnitSpawnerBase::SpawnUnit();
    if (enemy) enemy->Attack = Attack;
    return enemy;
}

}  // namespace GameLogic
