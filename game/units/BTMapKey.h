#pragma once
// The blackboard keys the game's behaviour-tree nodes share.

#include <cstdint>

namespace GameLogic {

struct BTMapKey {
    static constexpr int32_t Body2D = 1001;         // reserved
    static constexpr int32_t Transform = 1002;      // reserved
    static constexpr int32_t MovementForce = 1003;  // value entry, glm::vec3: this step's steering force
    static constexpr int32_t Unit = 1004;           // reference entry: the owning Enemy's handle
    static constexpr int32_t AvoidDetector = 1005;  // reserved
    static constexpr int32_t Path = 1006;           // reference entry: the path spawner's points
};

}  // namespace GameLogic
