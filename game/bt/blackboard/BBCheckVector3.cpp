/*
 * Checks a blackboard vector with one test picked by the function value. Check gathers the stored
 * value and settings; Test is static and uses only its arguments.
 */
#include "game/bt/blackboard/BBCheckVector3.h"

#include <algorithm>

#include "game/bt/blackboard/Blackboard.h"

namespace BT::BT::Ex {
namespace {

// Comparing squares avoids a square root; 1e-10 corresponds to a distance of 1e-5.
bool SameVector(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// The six tests on one component, in the order the function values list them.
bool TestComponent(int which, float c) {
    switch (which) {
        case 0:
            return c != 0.0f;
        case 1:
            return c == 0.0f;
        case 2:
            return c > 0.0f;
        case 3:
            return c < 0.0f;
        case 4:
            return c <= 0.0f;
        case 5:
            return c >= 0.0f;
        default:
            return false;
    }
}

}  // namespace

bool BBCheckVector3::Test(Function function, const glm::vec3& v, const std::vector<glm::vec3>& targets) {
    const auto f = static_cast<int32_t>(function);
    if (function == Function::NotZero) return !SameVector(v, glm::vec3(0.0f));
    if (function == Function::Zero) return SameVector(v, glm::vec3(0.0f));
    // Six values per axis, starting at 2: 17 (ZNegative) gives axis 15 / 6 = 2 and test 15 % 6 =
    // 3, so z < 0. The range check keeps the axis within 0 to 2.
    if (f >= 2 && f <= 19) {
        const int axis = (f - 2) / 6;
        return TestComponent((f - 2) % 6, v[axis]);
    }
    // With no targets, MatchAny fails and MatchNone passes.
    if (function == Function::MatchAny || function == Function::MatchNone) {
        const bool any =
            std::any_of(targets.begin(), targets.end(), [&](const glm::vec3& t) { return SameVector(t, v); });
        return function == Function::MatchAny ? any : !any;
    }
    return false;
}

bool BBCheckVector3::Check() {
    return Test(_function, _blackboard->GetValueData<glm::vec3>(_dataToCheck), _targets);
}

}  // namespace BT::BT::Ex
