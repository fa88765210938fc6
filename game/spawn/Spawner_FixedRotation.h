#pragma once
// A spawner whose units all start turned to one fixed angle.

#include "game/spawn/UnitSpawnerBase.h"

namespace GameLogic {

class Spawner_FixedRotation : public UnitSpawnerBase {
public:
    float UnitRotation = 0.0f;  // degrees about the view axis

protected:
    // The base spawn, then local Euler angles (0, 0, UnitRotation).
    Units::Enemy* SpawnUnit() override;
};

}  // namespace GameLogic
