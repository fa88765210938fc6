#pragma once
// Contact damage: subscribes to its tree's collision event when the tree is activated and stays
// subscribed for the tree's life (a pooled enemy keeps it). For every collision whose other
// object carries the tag "Player" it ticks its only child once, right away, outside the tree's
// regular update. The enemy forwards contacts only while it is neither dead nor being eaten.

#include <cstdint>

#include "game/behaviours/conditions/EventCondition.h"

namespace Engine {
struct Collision2D;
}

namespace GameLogic::Units::BT {

class CollisionPlayer : public EventCondition {
public:
    CollisionPlayer() = default;
    ~CollisionPlayer() override;
    CollisionPlayer(const CollisionPlayer&) = delete;
    CollisionPlayer& operator=(const CollisionPlayer&) = delete;

    void Activate(::BT::Blackboard& blackboard) override;

private:
    void OnCollision(const Engine::Collision2D& collision);

    uint32_t _subscription = 0;
};

}  // namespace GameLogic::Units::BT
