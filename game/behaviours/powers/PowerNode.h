#pragma once
// What the power nodes share: where the player is seen from their owner, and the announcement
// that a power was used where the player can see it (the hint card and its sting listen to it).

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace Engine {
class RigidBody2D;
}
namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

// The level's player, looked up again while the handle is empty (the level manager may find its
// player after a tree first looks). Null outside a level.
Player* FindPlayer(Engine::Handle<Player>& cache);

// The offset from `rigid`'s position to the player's (found through `cache` as FindPlayer does);
// false without either.
bool OffsetToPlayer(Engine::Handle<Player>& cache, const Engine::RigidBody2D* rigid, glm::vec2& d);

// Tells the views that `power` was just used near the player. Sent on the moment a power starts,
// not on every step of it.
void AnnouncePower(EPower power);

// The fraction of a grow (0 → 1) or shrink (1 → 0) eased in and out, for sizes that must not jump.
float SmoothStep01(float t);

}  // namespace GameLogic::Units::BT
