#pragma once
// A spawner whose units follow a path stored on it: their path-following behaviour reads Path
// through the enemy's spawner (the enemy's Spawner() cast to Spawner_Path).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "game/world/UnitSpawnerBase.h"

namespace GameLogic {

class Spawner_Path : public UnitSpawnerBase {
public:
    int32_t Attack = 0;           // given to every spawned enemy
    std::vector<glm::vec2> Path;  // world units; may be empty

protected:
    // The base spawn, then the enemy's Attack.
    Units::Enemy* SpawnUnit() override;
};

}  // namespace GameLogic
