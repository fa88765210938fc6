#pragma once
// Obstacle avoidance: probes ahead with two rays that start at the body's two sides (the owner's
// radius off its centre, across the velocity) and run along the velocity for Distance, against
// the "LevelObj" layer only. At most every 0.2 s of evaluation time a probe runs; the action
// evaluates true only on a probe that finds something (other than the owner's own body and
// colliders without a body: level obstacles carry a body, a static one will do), and its tick
// then pushes the body away from the nearest hit point with k x Force,
// k = max(0, (Distance - hit distance) / (Distance - radius)). Always Running.
//
// Choices where the rule leaves it open:
//   - at zero velocity there is no direction to probe along: no ray is cast, the evaluation is
//     false, and the interval timer is left run out, so the first step that moves probes at once;
//   - with Distance not above the owner's radius the ratio has no meaning: any hit pushes with
//     k = 1;
//   - a hit point that coincides with the body's centre gives no direction: the force is zero.
// The two hit buffers are fixed arrays and are reset after every probe; nothing is allocated.

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class RigidBody2D;
class Transform;
}  // namespace Engine

namespace GameLogic::Units::BT {

class AvoidObstacle : public ActionNeedComp, public IMoveEffect {
public:
    static constexpr int HIT_COUNT = 2;
    static inline const Engine::RaycastHit2D EMPTY_RAYCAST{};

    float Force = 0.0f;     // the largest push, at a hit right at the body's edge
    float Distance = 0.0f;  // probe length

    bool DoEvaluate() override;
    glm::vec3 GetForce() const override { return _force; }

    const Engine::RaycastHit2D& HitInfo() const { return _hitInfo; }

protected:
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    // One ray; a nearer usable hit than minDis becomes _hitInfo.
    bool Probe(glm::vec2 origin, glm::vec2 dir, std::array<Engine::RaycastHit2D, HIT_COUNT>& buffer,
               float& minDis);

    glm::vec3 _force{0.0f};
    Engine::Handle<Engine::Transform> _transform;
    float _radius = 0.0f;  // the owner's Radius
    float _interval = 0.2f;
    float _intervalTimer = 0.0f;
    Engine::Handle<Engine::RigidBody2D> _rigid;
    int _layerMask = 0;
    std::array<Engine::RaycastHit2D, HIT_COUNT> _hit2Ds_L{};
    std::array<Engine::RaycastHit2D, HIT_COUNT> _hit2Ds_R{};
    Engine::RaycastHit2D _hitInfo{};
};

}  // namespace GameLogic::Units::BT
