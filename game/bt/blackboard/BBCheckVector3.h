#pragma once
// Tests a stored 3D vector. Component tests compare with 0 exactly; two whole vectors count as
// equal when their squared distance is below 1e-10, so a vector of length 1e-6 is "zero".
//   NotZero / Zero                           whole vector against the zero vector
//   XNotZero XZero XPositive XNegative XNotPositive XNotNegative    x, and the same six for y and z
//   MatchAny / MatchNone                     some / no vector of the targets equals the value
// Any other function value fails. The settings are not designer fields: a tree asset leaves them
// at NotZero with no targets.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "game/bt/blackboard/ConditionUseBlackboard.h"

namespace BT {
void RegisterNodeTypes();
}  // namespace BT

namespace BT::BT::Ex {

class BBCheckVector3 : public ::BT::ConditionUseBlackboard {
public:
    enum class Function : int32_t {
        NotZero = 0,
        Zero = 1,
        XNotZero = 2,
        XZero = 3,
        XPositive = 4,
        XNegative = 5,
        XNotPositive = 6,
        XNotNegative = 7,
        YNotZero = 8,
        YZero = 9,
        YPositive = 10,
        YNegative = 11,
        YNotPositive = 12,
        YNotNegative = 13,
        ZNotZero = 14,
        ZZero = 15,
        ZPositive = 16,
        ZNegative = 17,
        ZNotPositive = 18,
        ZNotNegative = 19,
        MatchAny = 20,
        MatchNone = 21,
    };

    void SetFunction(Function f) { _function = f; }
    // Filled once, when the tree is set up; the check only reads it.
    void SetTargets(std::vector<glm::vec3> targets) { _targets = std::move(targets); }

    // The test itself, on a given vector.
    static bool Test(Function function, const glm::vec3& v, const std::vector<glm::vec3>& targets);

protected:
    bool Check() override;

private:
    friend void ::BT::RegisterNodeTypes();
    Function _function = Function::NotZero;
    std::vector<glm::vec3> _targets;
};

}  // namespace BT::BT::Ex
