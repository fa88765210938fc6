#pragma once
// A gate with exactly one child. Evaluation runs Check() first, every time; the condition then
// evaluates true only when Check passed, it holds exactly one child and that child evaluates true.
// Tick returns the child's result: the condition never produces a result of its own.

#include "game/bt/BTNode.h"

namespace BT {

class ConditionBase : public BTNode {
public:
    bool DoEvaluate() override;
    // Failure when the child list does not hold exactly one child (only reachable when a caller
    // ticks the condition without evaluating it first).
    BTResult Tick() override;

protected:
    ConditionBase() = default;

    virtual bool Check() = 0;
};

}  // namespace BT
