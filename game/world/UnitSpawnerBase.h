#pragma once
// Base of the level's enemy spawners. Only what an enemy needs from the spawner it came from is
// declared so far: taking the enemy back when it dies.

#include "game/world/LevelObserver.h"

namespace GameLogic {

namespace Units {
class Enemy;
}

class UnitSpawnerBase : public LevelObserver {
public:
    // Returns the enemy's object to the spawner's pool when the spawner owns it; otherwise nothing.
    virtual void RecycleUnit(Units::Enemy* enemy) = 0;
};

}  // namespace GameLogic
