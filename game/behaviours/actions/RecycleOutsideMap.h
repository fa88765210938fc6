#pragma once
// Removes an enemy that has been inside the map and left it again. Enemies are spawned outside
// the map, so an enemy counts only after it has been inside once: a fresh one is never removed
// before it arrives. Outside means the whole disc of the enemy's radius lies beyond an edge of the
// current growth layer's map rectangle (so the map follows the player's growth); a disc that still
// overlaps the edge is inside. A removed enemy dies (SetDead: a spawned one goes back to its
// spawner's pool). Always Running; the inside flag starts over at every Enter.
//
// Put it last among its siblings: the enemy's death clears its whole tree.

#include "engine/core/Object.h"
#include "game/bt/ActionBase.h"

namespace Engine {
class Transform;
}

namespace GameLogic {
class GameLayerControl;
namespace Units {
class Enemy;
}
}  // namespace GameLogic

namespace GameLogic::Units::BT {

class RecycleOutsideMap : public ::BT::ActionBase {
public:
    float StartTime = 0.0f;  // designer label: delay before checking; not read by the rule

    // Drops the cached enemy (a recycled enemy looks itself up again), then the action's Clear.
    void Clear() override;

    bool HasGoIntoMap() const { return _hasGoIntoMap; }

protected:
    void Enter() override;
    ::BT::BTResult Execute() override;

private:
    Engine::Handle<GameLayerControl> _gameLayerControl;
    Engine::Handle<Enemy> _enemy;
    Engine::Handle<Engine::Transform> _enemyTrans;
    float _radius = 0.0f;
    bool _hasGoIntoMap = false;
};

}  // namespace GameLogic::Units::BT
