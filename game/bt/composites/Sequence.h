#pragma once
// Runs its children one after the other, one child per update.
//   child Running -> Running
//   child Success -> the next child becomes active and the sequence returns Running (the next child
//                    is not ticked in this update); after the last child: Success
//   child Failure -> Failure; the next update starts again at the first child
// Evaluation asks the active child (or the first child when none is active); an active child that
// stops evaluating true is cleared and the sequence evaluates false. An empty sequence evaluates false.

#include <cstdint>

#include "game/bt/composites/CompositeBase.h"

namespace BT {

class SequenceBase : public CompositeBase {
protected:
    SequenceBase() = default;
};

class Sequence : public SequenceBase {
public:
    bool DoEvaluate() override;
    BTResult Tick() override;
    void Clear() override;

    BTNode* ActiveChild() const { return _activeChild; }
    int32_t ActiveIndex() const { return _activeIndex; }

private:
    void Reset() {
        _activeChild = nullptr;
        _activeIndex = -1;
    }

    BTNode* _activeChild = nullptr;
    int32_t _activeIndex = -1;
};

}  // namespace BT
