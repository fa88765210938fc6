#include "game/spawn/Spawner_Path.h"

#include "game/units/Enemy.h"

namespace GameLogic {

Units::Enemy* Spawner_Path::SpawnUnit() {
    Units::Enemy* enemy = UnitSpawnerBase::SpawnUnit();
    if (enemy) enemy->Attack = Attack;
    return enemy;
}

}  // namespace GameLogic
