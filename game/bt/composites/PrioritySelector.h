#pragma once
// Picks the first child, in order, that evaluates true, re-deciding on every update.
//   evaluation: the first child that evaluates true wins (later children are not evaluated); a
//               different previously active child is cleared first; no winner -> false
//   child Running / Success -> that result
//   child Failure -> Failure when it is the last child, else Running (the next evaluation picks
//                    again; the failed child stays active until then)
//   no active child -> Failure

#include <cstdint>

#include "game/bt/composites/CompositeBase.h"

namespace BT {

class PrioritySelectorBase : public CompositeBase {
public:
    bool DoEvaluate() override;
    BTResult Tick() override;
    // Clears only the active child; the others are idle already.
    void Clear() override;

    BTNode* ActiveChild() const { return _activeChild; }
    int32_t ActiveChildIndex() const { return _activeChildIndex; }

protected:
    PrioritySelectorBase() = default;

    BTNode* _activeChild = nullptr;
    int32_t _activeChildIndex = 0;
};

class PrioritySelector : public PrioritySelectorBase {
public:
    BTResult Tick() override { return PrioritySelectorBase::Tick(); }
};

}  // namespace BT
