/*
 * Steps the owner through calm, growing, full, shrinking and resting, at most one phase change per
 * Execute, with _time restarted at each change. Apply alone writes the owner's scale and weight,
 * always from the base values taken in CacheComponents, so rounding and repeated swells do not add
 * up.
 */
#include "game/behaviours/powers/Swell.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/behaviours/powers/PowerNode.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

bool Swell::CacheComponents(Enemy& owner) {
    _owner = &owner;
    _transform = &owner.Trans();
    // The base must be read while the owner is at its own size; read during a swell, the swollen
    // numbers would become the new base.
    _baseScale = owner.Trans().LocalScale();
    _baseWeight = owner.Weight;
    _phase = EPhase::Calm;
    _time = 0.0f;
    _share = 0.0f;
    return true;
}

bool Swell::PlayerNear() {
    const Player* player = FindPlayer(_player);
    const Engine::Transform* own = _transform.Get();
    if (!player || !own) return false;
    const glm::vec2 d = glm::vec2(own->Position()) - glm::vec2(player->Trans().Position());
    return glm::dot(d, d) <= Distance * Distance;
}

// Takes the share before easing. With base weight 10, SwellWeight 3 and share 0.5, the eased share
// is 0.5 and the weight 10 * (1 + 2 * 0.5) = 20.
void Swell::Apply(float share) {
    _share = share;
    const float s = SmoothStep01(share);
    if (Engine::Transform* t = _transform.Get())
        t->SetLocalScale(_baseScale * (1.0f + (SwellScale - 1.0f) * s));
    if (Enemy* owner = _owner.Get()) {
        owner->Weight = static_cast<int32_t>(
            std::lround(static_cast<float>(_baseWeight) * (1.0f + (SwellWeight - 1.0f) * s)));
        // The current weight follows in the same step, replacing whatever it held.
        owner->CurWeight = owner->Weight;
    }
}

::BT::BTResult Swell::Execute() {
    const float dt = Engine::Time::DeltaTime();
    switch (_phase) {
        case EPhase::Calm:
            // Distance is tested in this phase only, so a player who leaves does not cut a swell
            // short.
            if (PlayerNear()) {
                _phase = EPhase::Growing;
                _time = 0.0f;
                AnnouncePower(EPower::Swell);
            }
            break;
        case EPhase::Growing:
            _time += dt;
            // Tested before the division below, so a GrowTime of 0 goes straight to full size
            // without dividing by zero.
            if (_time >= GrowTime) {
                Apply(1.0f);
                _phase = EPhase::Full;
                _time = 0.0f;
            } else {
                Apply(_time / GrowTime);
            }
            break;
        case EPhase::Full:
            _time += dt;
            if (_time >= HoldTime) {
                _phase = EPhase::Shrinking;
                _time = 0.0f;
            }
            break;
        case EPhase::Shrinking:
            _time += dt;
            if (_time >= GrowTime) {
                Apply(0.0f);
                _phase = EPhase::Resting;
                _time = 0.0f;
            } else {
                // Runs the growth backwards: with GrowTime 2, half a second in gives a share of
                // 0.75.
                Apply(1.0f - _time / GrowTime);
            }
            break;
        case EPhase::Resting:
            _time += dt;
            // A player still near sets off the next swell on the following step, when Calm is run.
            if (_time >= RestTime) {
                _phase = EPhase::Calm;
                _time = 0.0f;
            }
            break;
    }
    return ::BT::BTResult::Running;
}

void Swell::Clear() {
    // Gives size and weight back at once from whatever phase was reached; at share 0 the owner
    // already has its base numbers.
    if (_actionVariable == EActionValid::Valid && _share != 0.0f) Apply(0.0f);
    _phase = EPhase::Calm;
    _time = 0.0f;
    ActionNeedComp::Clear();
}

}  // namespace GameLogic::Units::BT
