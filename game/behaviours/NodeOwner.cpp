/*
 * Finds the creature a behaviour-tree node acts for, and normalizes vectors without dividing by
 * zero.
 */
#include "game/behaviours/NodeOwner.h"

#include <cmath>

#include "engine/core/Object.h"
#include "game/bt/BTNode.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

Enemy* NodeOwner(const ::BT::BTNode& node) {
    ::BT::Blackboard* bb = node.GetBlackboard();
    if (!bb) return nullptr;
    auto* handle = bb->GetReferenceData<Engine::Handle<Enemy>>(BTMapKey::Unit);
    // Null both when the entry is missing and when the creature is destroyed, so callers must test
    // the result.
    return handle ? handle->Get() : nullptr;
}

glm::vec2 SafeNormalize(glm::vec2 v) {
    const float len2 = glm::dot(v, v);
    // For example (3, 4) has len2 = 25 and gives (0.6, 0.8).
    return len2 > 0.0f ? v / std::sqrt(len2) : glm::vec2(0.0f);
}

glm::vec3 SafeNormalize(glm::vec3 v) {
    const float len2 = glm::dot(v, v);
    return len2 > 0.0f ? v / std::sqrt(len2) : glm::vec3(0.0f);
}

}  // namespace GameLogic::Units::BT
