/*
 * Pushes a fish sideways out of the player's course, then pulls it back to where the split began.
 * DoEvaluate starts the move on distance alone, and after that the two flags keep it true until
 * Execute has brought the fish home. Execute works out the force afresh on every step, and
 * GetForce hands out the latest one.
 */
#include "game/behaviours/powers/SchoolSplit.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/powers/PowerNode.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

namespace {
constexpr float kOutward = 0.35f;     // share of the push straight away from the player
constexpr float kMovingSpeed = 0.2f;  // below this the player counts as at rest
constexpr float kFarShare = 0.4f;     // the push at the edge of Distance, as a share of Force
}  // namespace

glm::vec2 SchoolSplit::SplitForce(glm::vec2 fromPlayer, glm::vec2 heading, float distance, float force) {
    const float len = std::sqrt(glm::dot(fromPlayer, fromPlayer));
    const glm::vec2 away = SafeNormalize(fromPlayer);
    glm::vec2 h = SafeNormalize(heading);
    // The raw heading is tested, since its length is the player's speed and is lost once
    // normalized.
    if (glm::dot(heading, heading) < kMovingSpeed * kMovingSpeed) h = away;
    // Still zero when the player is at rest exactly on the fish; any fixed direction will do, so
    // that a push comes out.
    if (glm::dot(h, h) == 0.0f) h = glm::vec2(0.0f, 1.0f);
    // The side of the player's course the fish is on; a fish dead ahead goes left.
    const float cross = h.x * fromPlayer.y - h.y * fromPlayer.x;
    const float side = cross < 0.0f ? -1.0f : 1.0f;
    // (-h.y, h.x) is the heading turned left. With heading (1, 0) and the fish at (2, -1), cross
    // is -1, so square becomes (0, -1), the fish's own side.
    const glm::vec2 square = glm::vec2(-h.y, h.x) * side;
    // A zero distance would divide by zero. Halfway out closeness is 0.5, which makes the push 0.4
    // + 0.6 * 0.5 = 0.7 of force.
    const float closeness = distance > 0.0f ? std::clamp(1.0f - len / distance, 0.0f, 1.0f) : 0.0f;
    return SafeNormalize(square + away * kOutward) * (force * (kFarShare + (1.0f - kFarShare) * closeness));
}

bool SchoolSplit::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

// Here d runs from the player to the fish, the opposite way to OffsetToPlayer. A player without a
// body gives a zero heading, which SplitForce takes as at rest.
bool SchoolSplit::FromPlayer(glm::vec2& d, glm::vec2& heading) {
    Player* player = FindPlayer(_player);
    const Engine::RigidBody2D* rigid = _rigid.Get();
    if (!player || !rigid) return false;
    d = rigid->Position() - glm::vec2(player->Trans().Position());
    const Engine::RigidBody2D* body = player->Rigid2D.Get();
    heading = body ? body->Velocity() : glm::vec2(0.0f);
    return true;
}

bool SchoolSplit::DoEvaluate() {
    if (!CheckComponents()) return false;
    if (_regrouping || _splitting) return true;
    glm::vec2 d, heading;
    return FromPlayer(d, heading) && glm::dot(d, d) <= Distance * Distance;
}

::BT::BTResult SchoolSplit::Execute() {
    // Reset first, so that a step that ends the move leaves no old push for GetForce.
    _force = glm::vec2(0.0f);
    const Engine::RigidBody2D* rigid = _rigid.Get();
    glm::vec2 d, heading;
    if (!rigid || !FromPlayer(d, heading)) return ::BT::BTResult::Success;
    const glm::vec2 pos = rigid->Position();
    if (glm::dot(d, d) <= Distance * Distance) {
        // Only a fresh split takes a home and announces itself. If the player comes back while the
        // fish is regrouping, the first home stays, so repeated passes don't shift it.
        if (!_splitting && !_regrouping) {
            _home = pos;
            AnnouncePower(EPower::School);
        }
        _splitting = true;
        _regrouping = false;
        _force = SplitForce(d, heading, Distance, Force);
        return ::BT::BTResult::Running;
    }
    _splitting = false;
    _regrouping = true;
    const glm::vec2 back = _home - pos;
    if (glm::dot(back, back) <= RegroupRadius * RegroupRadius) {
        _regrouping = false;
        return ::BT::BTResult::Success;
    }
    _force = SafeNormalize(back) * RegroupForce;
    return ::BT::BTResult::Running;
}

// _home may stay as it is: with both flags down, the next split overwrites it.
void SchoolSplit::Clear() {
    _splitting = false;
    _regrouping = false;
    _force = glm::vec2(0.0f);
    ActionNeedComp::Clear();
}

}  // namespace GameLogic::Units::BT
