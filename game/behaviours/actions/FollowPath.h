#pragma once
// Swims along a path in a loop. On entering it takes the path that GetSpawnerPath stored under
// BTMapKey::Path and aims at its first point. Every tick: a point within ArriveDistance of the
// body is reached and the next one (after the last, the first) becomes the target; the body turns
// toward the target along the shorter way by the fraction RotSpeed x step time, and its velocity
// is set to its facing (+y, as it was before this step's turn) times MoveSpeed: it always swims at
// full speed and steers by turning. A path is never finished: Running.
//
// With no path under the key (reported by the blackboard) or an empty one there is nothing to
// follow: the tick returns Failure, so a selector can fall back to another move.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units::BT {

class FollowPath : public ActionNeedComp {
public:
    float ArriveDistance = 0.0f;  // world units: how close counts as reaching a point

    bool DoEvaluate() override { return CheckComponents(); }

    int32_t PointIndex() const { return _pointIndex; }

protected:
    void Enter() override;
    ::BT::BTResult Execute() override;
    void Exit() override;
    bool CacheComponents(Enemy& owner) override;

private:
    Engine::Handle<Enemy> _unit;
    Engine::Handle<Engine::RigidBody2D> _rigid;
    // The path entry of this tree's blackboard; it lives as long as the tree.
    const std::vector<glm::vec2>* _path = nullptr;
    int32_t _pointIndex = 0;
};

// Moves the angle `from` (degrees) toward `to` by the fraction t (clamped to [0, 1]) of the
// difference, taken the shorter way round: the difference is brought into (-180, 180] first, so
// 350 toward 10 passes through 0, and the result may leave [0, 360).
float LerpAngle(float from, float to, float t);

}  // namespace GameLogic::Units::BT
