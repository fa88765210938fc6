/*
 * Sets the angle after the base spawn, which leaves a pooled copy's previous rotation in place.
 */
#include "game/spawn/Spawner_FixedRotation.h"

#include "game/units/Enemy.h"

namespace GameLogic {

Units::Enemy* Spawner_FixedRotation::SpawnUnit() {
    Units::Enemy* enemy = UnitSpawnerBase::SpawnUnit();
    if (enemy) enemy->Trans().SetLocalAngle(UnitRotation);
    return enemy;
}

}  // namespace GameLogic
