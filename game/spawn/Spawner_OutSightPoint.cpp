/*
 * Draws a new interval at each Init and puts a distance check before the base spawn; after a
 * declined call the base timer still waits a full Interval.
 */
#include "game/spawn/Spawner_OutSightPoint.h"

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "game/units/DistanceActiveManager.h"
#include "game/units/Enemy.h"

namespace GameLogic {

void Spawner_OutSightPoint::Init() {
    // Interval is overwritten below, so the designer's value is saved once: 4 gives a draw from 4
    // to 8 on every Init.
    if (!_hasDesignInterval) {
        _designInterval = Interval;
        _hasDesignInterval = true;
    }
    _isFirstTimeSpawn = true;
    // Must precede the base Init, which sizes the pool from it.
    MaxUnitCount = 1;
    Interval = Engine::Random::Range(_designInterval, 2.0f * _designInterval);
    UnitSpawnerBase::Init();
}

Units::Enemy* Spawner_OutSightPoint::SpawnUnit() {
    if (_isFirstTimeSpawn) {
        _isFirstTimeSpawn = false;
    } else {
        DistanceActiveManager* dam = DistanceActiveManager::Instance();
        if (!dam || !dam->IsOutOfActiveDistance(Component::GetTransform().LocalPosition())) return nullptr;
    }
    Units::Enemy* enemy = UnitSpawnerBase::SpawnUnit();
    if (enemy) enemy->Attack = Attack;
    return enemy;
}

}  // namespace GameLogic
