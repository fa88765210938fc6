#pragma once
// The creature a game node works for: the Enemy its tree's blackboard names under BTMapKey::Unit,
// stored there by the enemy's agent as a weak handle. A missing entry is reported by the
// blackboard's own lines; a destroyed owner counts as absent.

#include <glm/glm.hpp>

namespace BT {
class BTNode;
}

namespace GameLogic::Units {
class Enemy;
}

namespace GameLogic::Units::BT {

Enemy* NodeOwner(const ::BT::BTNode& node);

// v's direction, or the zero vector for a zero v (never NaN).
glm::vec2 SafeNormalize(glm::vec2 v);
glm::vec3 SafeNormalize(glm::vec3 v);

constexpr float kRad2Deg = 57.29578f;

}  // namespace GameLogic::Units::BT
