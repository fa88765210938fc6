/*
 * Turns a matching collision event from the tree's blackboard into one direct call of the
 * inherited Tick.
 */
#include "game/behaviours/conditions/CollisionPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/core/Const.h"

namespace GameLogic::Units::BT {

CollisionPlayer::~CollisionPlayer() {
    // The tree's nodes die before its blackboard: leave no handler pointing at a dead node.
    if (_subscription != 0 && _blackboard) _blackboard->OnCollisionBegin.Unsubscribe(_subscription);
}

void CollisionPlayer::Activate(::BT::Blackboard& blackboard) {
    // The base call sets the blackboard that the subscription needs, so it has to come first.
    EventCondition::Activate(blackboard);
    // The id doubles as the subscribed flag, 0 meaning none, so a repeated Activate adds no second
    // handler.
    if (_subscription == 0 && _blackboard)
        _subscription = _blackboard->OnCollisionBegin.Subscribe(
            [this](const Engine::Collision2D& collision) { OnCollision(collision); });
}

void CollisionPlayer::OnCollision(const Engine::Collision2D& collision) {
    if (!collision.OtherCollider || !collision.OtherObject().CompareTag(Const::Tags::Player)) return;
    Tick();
}

}  // namespace GameLogic::Units::BT
