#pragma once
// Copies the path of the owner's path spawner into the tree's blackboard under BTMapKey::Path,
// for FollowPath. Failure for an enemy that has no path spawner (placed by hand, or spawned by a
// spawner that offers no path), so a tree can fall back to another move; Success otherwise, also
// when the path spawner has no points (then nothing is written).
//
// The copy is written into the same blackboard entry on every life of a pooled enemy, so it
// reuses that entry's storage.

#include "engine/core/Object.h"
#include "game/bt/ActionBase.h"

namespace GameLogic::Units {
class Enemy;
}

namespace GameLogic::Units::BT {

class GetSpawnerPath : public ::BT::ActionBase {
protected:
    void Enter() override;
    ::BT::BTResult Execute() override;

private:
    Engine::Handle<Enemy> _enemy;
};

}  // namespace GameLogic::Units::BT
