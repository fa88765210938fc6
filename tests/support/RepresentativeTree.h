#pragma once
// The representative tree of tests/fixtures/Trees/Representative.tree.json, shared by the tree
// tests and the benchmark: a priority selector over parallels and sequences with blackboard
// checks and counting actions. The checks' keys are not designer fields, so code sets them here.

#include <glm/vec3.hpp>

#include "game/bt/BTTree.h"
#include "game/bt/blackboard/BBCheckVector3.h"
#include "game/bt/blackboard/ConditionUseBlackboard.h"

namespace BTTest {

constexpr int kFleeKey = 1001;
constexpr int kDistanceKey = 1002;
constexpr int kForceKey = 1003;

inline void ConfigureRepresentative(BT::BTTree& tree) {
    for (BT::BTNode* node : tree.Nodes()) {
        if (auto* b = dynamic_cast<BT::BBCheckBool*>(node)) {
            b->SetDataToCheck(kFleeKey);
        } else if (auto* f = dynamic_cast<BT::BBCheckFloat*>(node)) {
            f->SetDataToCheck(kDistanceKey);
            f->SetFunc(BT::ECompareFunction::GreaterThan);
        } else if (auto* v = dynamic_cast<BT::BT::Ex::BBCheckVector3*>(node)) {
            v->SetDataToCheck(kForceKey);
        }
    }
    tree.blackboard.SetValueData<bool>(kFleeKey, false);
    tree.blackboard.SetValueData<float>(kDistanceKey, 2.0f);
    tree.blackboard.SetValueData<glm::vec3>(kForceKey, glm::vec3(1, 0, 0));
    tree.isRunning = true;
}

// One physics step of a creature: the flee flag flips now and then (preempting the other
// branches), the distance and force change, as the movement nodes would write them.
inline void Step(BT::BTTree& tree, int step) {
    tree.blackboard.SetValueData<bool>(kFleeKey, (step / 16) % 3 == 0);
    tree.blackboard.SetValueData<float>(kDistanceKey, static_cast<float>((step / 24) % 5));
    tree.blackboard.SetValueData<glm::vec3>(kForceKey, glm::vec3(static_cast<float>(step % 2), 0, 0));
    tree.FrameUpdate();
}

}  // namespace BTTest
