/*
 * Measures the squared distance to the player twice, in DoEvaluate to decide whether to flee and
 * in Execute to size the push. Both use Offset, so a lost handle ends either one.
 */
#include "game/behaviours/actions/AvoidPlayer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/behaviours/NodeOwner.h"
#include "game/units/Enemy.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

bool AvoidPlayer::CacheComponents(Enemy& owner) {
    _transform = &owner.Trans();
    _sqrDistance = Distance * Distance;
    _player = LevelContext::Player();
    // True even without a player: false would be remembered as MissingComp and block the retry in
    // DoEvaluate until Clear.
    return true;
}

bool AvoidPlayer::Offset(glm::vec2& d) const {
    const Engine::Transform* own = _transform.Get();
    const Player* player = _player.Get();
    if (!own || !player) return false;
    d = glm::vec2(own->Position()) - glm::vec2(player->Trans().Position());
    return true;
}

bool AvoidPlayer::DoEvaluate() {
    if (!CheckComponents()) return false;
    if (!_player) {
        // The level manager may have found its player after this action first looked.
        _player = LevelContext::Player();
    }
    glm::vec2 d;
    return Offset(d) && glm::dot(d, d) <= _sqrDistance;
}

::BT::BTResult AvoidPlayer::Execute() {
    // Zeroed before the early returns, so GetForce reports no push after Success.
    _force = glm::vec3(0.0f);
    glm::vec2 d;
    if (!Offset(d)) return ::BT::BTResult::Success;
    const float d2 = glm::dot(d, d);
    if (d2 > _sqrDistance) return ::BT::BTResult::Success;
    // With Distance 2 and the player 1 away, the share is 1 - 1/4 = 0.75. The guard avoids
    // dividing by a zero Distance.
    const float share = _sqrDistance > 0.0f ? std::max(0.0f, 1.0f - d2 / _sqrDistance) : 0.0f;
    _force = glm::vec3(SafeNormalize(d) * (share * Force), 0.0f);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
