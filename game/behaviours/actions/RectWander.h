#pragma once
// Wandering inside a square around the point where the enemy first entered this action (kept for
// the enemy's whole life, across Clear). Once every RadomRate seconds of running time it picks a
// random target in the square of half-side Radius and returns (target - body position) x Force;
// on every other step its force is zero. The force grows with the distance to the target and the
// force composite's budget caps it: the cap is reached at FullForce / Force, so 2 x Radius when
// Force = FullForce / (2 x Radius). Always Running.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units::BT {

class RectWander : public ActionNeedComp, public IMoveEffect {
public:
    float Force = 0.0f;
    float RadomRate = 0.5f;  // seconds between new targets
    float Radius = 2.0f;     // radius of the square's inscribed circle

    bool DoEvaluate() override { return CheckComponents(); }
    glm::vec3 GetForce() const override { return {_force.x, _force.y, 0.0f}; }

    glm::vec2 CenterPos() const { return _centerPos; }

protected:
    void Enter() override;
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    bool _getPos = false;  // never cleared: the centre is taken once
    Engine::Handle<Engine::RigidBody2D> _rigid;
    glm::vec2 _centerPos{0.0f};
    float _timer = 0.0f;
    glm::vec2 _force{0.0f};
};

}  // namespace GameLogic::Units::BT
