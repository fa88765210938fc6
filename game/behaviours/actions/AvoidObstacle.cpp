/*
 * Splits the work between evaluation and tick: DoEvaluate waits for its timer and casts the two
 * rays, Probe leaves the nearest hit in _hitInfo, and Execute turns that hit into the force that
 * GetForce reports.
 */
#include "game/behaviours/actions/AvoidObstacle.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/core/Const.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

bool AvoidObstacle::CacheComponents(Enemy& owner) {
    _transform = &owner.Trans();
    _radius = owner.Radius();
    _rigid = owner.Rigid2D;
    const int layer = Const::LayerName::iLevelObj();
    // A negative layer index cannot be shifted, so it gives an empty mask; layer 3 would give 8.
    _layerMask = layer >= 0 ? 1 << layer : 0;
    return static_cast<bool>(_rigid);
}

bool AvoidObstacle::DoEvaluate() {
    if (!CheckComponents()) return false;
    _intervalTimer -= Engine::Time::DeltaTime();
    if (_intervalTimer >= 0.0f) return false;

    Engine::RigidBody2D* rigid = _rigid.Get();
    Engine::Transform* transform = _transform.Get();
    if (!rigid || !transform) return false;
    const glm::vec2 v = rigid->Velocity();
    if (glm::dot(v, v) <= 0.0f) return false;  // nothing to probe along; probe when it moves

    // Restarted only once a probe is certain to run; the early returns above leave the timer run
    // out.
    _intervalTimer = _interval;
    const glm::vec2 dir = SafeNormalize(v);
    const glm::vec2 p(transform->Position());
    // The direction turned a quarter left: dir (1, 0) with radius 0.5 gives (0, 0.5).
    const glm::vec2 side = glm::vec2(-dir.y, dir.x) * _radius;
    // Starts beyond the ray length so the first usable hit is accepted. Both probes share it, so
    // the second ray replaces the first one's hit only when strictly nearer.
    float minDis = Distance + 1.0f;
    bool hit = Probe(p + side, dir, _hit2Ds_L, minDis);
    // Probe stands left of the || so that a hit on the first ray does not skip the second.
    hit = Probe(p - side, dir, _hit2Ds_R, minDis) || hit;
    _hit2Ds_L.fill(EMPTY_RAYCAST);
    _hit2Ds_R.fill(EMPTY_RAYCAST);
    return hit;
}

bool AvoidObstacle::Probe(glm::vec2 origin, glm::vec2 dir,
                          std::array<Engine::RaycastHit2D, HIT_COUNT>& buffer, float& minDis) {
    const int count = Engine::Physics2D::Raycast(origin, dir, Distance, _layerMask, buffer.data(), HIT_COUNT);
    const Engine::RigidBody2D* own = _rigid.Get();
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit2D& h = buffer[static_cast<size_t>(i)];
        if (!h.Rigidbody || h.Rigidbody == own) continue;
        if (h.Distance < minDis) {
            _hitInfo = h;
            minDis = h.Distance;
            hit = true;
        }
    }
    return hit;
}

::BT::BTResult AvoidObstacle::Execute() {
    _force = glm::vec3(0.0f);
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    const float span = Distance - _radius;
    // With Distance 3, radius 1 and a hit at 2, k is (3 - 2) / (3 - 1) = 0.5.
    const float k = span > 0.0f ? std::max(0.0f, (Distance - _hitInfo.Distance) / span) : 1.0f;
    const glm::vec2 away = SafeNormalize(rigid->Position() - _hitInfo.Point);
    _force = glm::vec3(away * (k * Force), 0.0f);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
