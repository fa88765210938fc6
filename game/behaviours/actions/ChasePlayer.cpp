/*
 * Chases by turning a remembered unit heading a limited amount per tick and deriving both velocity
 * and rotation from it. DoEvaluate weighs range, weight and the pause after a bite, Enter seeds
 * the heading from the body's rotation, and Execute rechecks the range alone, so a change in
 * weight or a fresh bite ends a chase through evaluation, not through the tick.
 */
#include "game/behaviours/actions/ChasePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/powers/PowerNode.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

namespace {
// Sprites are drawn facing +y: a rotation of 0 degrees swims up.
constexpr float kFacingOffset = 90.0f;
constexpr float kPi = 3.14159265f;
}  // namespace

// A zero heading counts as +y. With the heading at 170 degrees and the target at -170, the raw
// difference of -340 wraps to +20, so a limit of 5 gives 175.
glm::vec2 ChasePlayer::TurnToward(glm::vec2 heading, glm::vec2 want, float maxDegrees) {
    const glm::vec2 from = glm::dot(heading, heading) > 0.0f ? SafeNormalize(heading) : glm::vec2(0.0f, 1.0f);
    if (glm::dot(want, want) <= 0.0f) return from;
    const float current = std::atan2(from.y, from.x);
    float delta = std::atan2(want.y, want.x) - current;
    // The shorter way round: into (-pi, pi].
    while (delta > kPi) delta -= 2.0f * kPi;
    while (delta <= -kPi) delta += 2.0f * kPi;
    // A negative limit counts as zero, which keeps the clamp's lower bound from passing its upper
    // one.
    const float limit = std::max(0.0f, maxDegrees) / kRad2Deg;
    const float angle = current + std::clamp(delta, -limit, limit);
    return {std::cos(angle), std::sin(angle)};
}

bool ChasePlayer::CacheComponents(Enemy& owner) {
    _owner = &owner;
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

bool ChasePlayer::ToPlayer(glm::vec2& d) { return OffsetToPlayer(_player, _rigid.Get(), d); }

bool ChasePlayer::DoEvaluate() {
    if (!CheckComponents()) return false;
    glm::vec2 d;
    if (!ToPlayer(d) || glm::dot(d, d) > Distance * Distance) return false;
    const Enemy* owner = _owner.Get();
    const Player* player = _player.Get();
    // Equal weights do not start a chase: the owner must be strictly heavier.
    if (!owner || !player || owner->Weight <= player->CurWeight) return false;
    return Engine::Time::GameTime() - player->LastHurtTime() >= LetGoTime;
}

void ChasePlayer::Enter() {
    if (const Engine::RigidBody2D* rigid = _rigid.Get()) {
        // Execute subtracts the same offset when it writes the rotation, so the two must stay
        // matched.
        const float facing = (rigid->Rotation() + kFacingOffset) / kRad2Deg;
        _heading = {std::cos(facing), std::sin(facing)};
    }
}

::BT::BTResult ChasePlayer::Execute() {
    Engine::RigidBody2D* rigid = _rigid.Get();
    const Enemy* owner = _owner.Get();
    glm::vec2 d;
    if (!rigid || !owner || !ToPlayer(d) || glm::dot(d, d) > Distance * Distance)
        return ::BT::BTResult::Success;
    _heading = TurnToward(_heading, d, TurnRate * Engine::Time::DeltaTime());
    rigid->SetVelocity(_heading * owner->MoveSpeed);
    rigid->SetRotation(std::atan2(_heading.y, _heading.x) * kRad2Deg - kFacingOffset);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
