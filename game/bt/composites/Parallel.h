#pragma once
// Parallels evaluate every child on every update (no short cut) and tick, in order, only the
// children that evaluated true. They clear nothing when they return early or finish; Clear is the
// base one (every child).
//   Parallel_Endless         ticks every flagged child, ignores results; always Running
//   Parallel_UntilOneFailed  Failure as soon as a child fails (later children are not ticked);
//                            else Running if a ticked child ran; else Success
//   Parallel_UntilOneFinish  the first result other than Running; else Running
//   Parallel_UntilOneSuccess Success as soon as a child succeeds; else Running if a ticked child
//                            ran; else Success (it never returns Failure)

#include <cstdint>
#include <vector>

#include "game/bt/composites/CompositeBase.h"

namespace BT {

class ParallelBase : public CompositeBase {
public:
    ~ParallelBase() override;
    // True when at least one child evaluated true.
    bool DoEvaluate() override;
    void AddChild(BTNode* aNode) override;
    void RemoveChild(BTNode* aNode) override;

    // One flag per child, in child order: did it evaluate true in the latest evaluation (a copy).
    std::vector<uint8_t> ActiveList() const { return {_activeList, _activeList + _children.size()}; }

protected:
    ParallelBase() = default;

    void AdoptChildren(BTNode** children, uint32_t count, uint8_t* flags) override;
    // Ticks the flagged children in order and gives `stop` as soon as one of them does; otherwise
    // Running while any of them runs, else Success.
    BTResult TickUntil(BTResult stop);

    // One flag per child; in the tree's block, or on the heap for a parallel assembled in code.
    uint8_t* _activeList = nullptr;

private:
    uint32_t _flagCapacity = 0;  // of a heap block; 0 while the flags are in the tree's block
};

class Parallel_Endless : public ParallelBase {
public:
    BTResult Tick() override;
};

class Parallel_UntilOneFailed : public ParallelBase {
public:
    BTResult Tick() override;
};

class Parallel_UntilOneFinish : public ParallelBase {
public:
    BTResult Tick() override;
};

class Parallel_UntilOneSuccess : public ParallelBase {
public:
    BTResult Tick() override;
};

}  // namespace BT
