/*
 * Steers by heading instead of by force: Enter borrows the path from the blackboard, and Execute
 * picks the target point, turns the body through LerpAngle and sets its velocity. _pointIndex
 * carries the progress from tick to tick.
 */
#include "game/behaviours/actions/FollowPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

// From 350 to 10, fmod gives -340, adding 360 gives 20, and t = 0.5 returns 360. From 10 to 350
// the 340 becomes -20, so the turn goes backwards.
float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

bool FollowPath::CacheComponents(Enemy& owner) {
    _unit = &owner;
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

void FollowPath::Enter() {
    // A pointer and not a copy, so the size can change between ticks and Execute must recheck the
    // index.
    _path = GetBlackboard()->GetReferenceData<std::vector<glm::vec2>>(BTMapKey::Path);
    _pointIndex = 0;
}

void FollowPath::Exit() {
    _unit.Reset();
    _pointIndex = 0;
    // Exit comes only through Clear (a path never finishes), which also restarts the component
    // check; dropping the path keeps a later tick from reading the old one.
    _path = nullptr;
}

::BT::BTResult FollowPath::Execute() {
    if (!_path || _path->empty()) return ::BT::BTResult::Failure;
    Engine::RigidBody2D* rigid = _rigid.Get();
    Enemy* unit = _unit.Get();
    if (!rigid || !unit) return ::BT::BTResult::Running;

    const auto count = static_cast<int32_t>(_path->size());
    if (_pointIndex >= count) _pointIndex = 0;  // the path was replaced by a shorter one
    const glm::vec2 pos = rigid->Position();
    const glm::vec2 point = (*_path)[static_cast<size_t>(_pointIndex)];
    // Advances by at most one point per tick; the modulo takes index 2 of 3 back to 0 and keeps a
    // single-point path on its only point.
    if (glm::distance(pos, point) <= ArriveDistance) _pointIndex = (_pointIndex + 1) % count;
    const glm::vec2 d = (*_path)[static_cast<size_t>(_pointIndex)] - pos;

    const float r = rigid->Rotation();
    const float target = std::atan2(d.y, d.x) * kRad2Deg - 90.0f;
    rigid->SetRotation(LerpAngle(r, target, unit->RotSpeed * Engine::Time::DeltaTime()));
    const float rad = r / kRad2Deg;
    // This is +y rotated by rad: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
    const glm::vec2 up(-std::sin(rad), std::cos(rad));
    rigid->SetVelocity(up * unit->MoveSpeed);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
