#pragma once
// A spawner whose units follow a path stored on it: their path-following behaviour reads Path
// through the enemy's spawner, as an IPathProvider.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "game/spawn/UnitSpawnerBase.h"
#include "game/units/IPathProvider.h"

namespace GameLogic {

class Spawner_Path : public UnitSpawnerBase, public IPathProvider {
public:
    int32_t Attack = 0;           // given to every spawned enemy
    std::vector<glm::vec2> Path;  // world units; may be empty

    const std::vector<glm::vec2>* GetPath() const override { return &Path; }

protected:
    // The base preparation, then the path entry in the unit's tree, written as the tree's path
    // step writes it on every run, so that the first run rewrites it in place.
    void PrepareUnit(Units::Enemy& enemy) override;
    // The base spawn, then the enemy's Attack.
    Units::Enemy* SpawnUnit() override;
};

}  // namespace GameLogic
