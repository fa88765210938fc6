/*
 * Runs several children side by side using one flag per child. DoEvaluate writes the flags and the
 * Tick variants read them, so an evaluation must come before each tick for the flags to be
 * current. The flag array runs parallel to the child list, and adding, removing or adopting
 * children has to change both together. The flags live either in a block lent through
 * AdoptChildren or in a heap block, and a non-zero _flagCapacity marks the heap case.
 */
#include "game/bt/composites/Parallel.h"

#include <algorithm>
#include <memory>

namespace BT {

ParallelBase::~ParallelBase() {
    if (_flagCapacity != 0) std::allocator<uint8_t>().deallocate(_activeList, _flagCapacity);
}

bool ParallelBase::DoEvaluate() {
    // Every child is asked, with no short cut: each one's flag is rewritten.
    bool any = false;
    const size_t count = _children.size();
    BTNode* const* children = _children.begin();
    uint8_t* flags = _activeList;
    for (size_t i = 0; i < count; ++i) {
        const bool on = children[i]->Evaluate();
        flags[i] = on ? 1 : 0;
        any |= on;
    }
    return any;
}

void ParallelBase::AddChild(BTNode* aNode) {
    const size_t before = _children.size();
    BTNode::AddChild(aNode);
    if (!aNode) return;
    // Lent flags have capacity 0, so the first child added to them always moves the flags to the
    // heap. With no children the new capacity is 4; with four it is (4 + 1) * 2 = 10.
    if (before + 1 > _flagCapacity) {
        const auto capacity = static_cast<uint32_t>(std::max<size_t>(4, (before + 1) * 2));
        uint8_t* grown = std::allocator<uint8_t>().allocate(capacity);
        std::copy(_activeList, _activeList + before, grown);
        if (_flagCapacity != 0) std::allocator<uint8_t>().deallocate(_activeList, _flagCapacity);
        _activeList = grown;
        _flagCapacity = capacity;
    }
    // The new child is not ticked until an evaluation sets its flag.
    _activeList[before] = 0;
}

void ParallelBase::RemoveChild(BTNode* aNode) {
    if (!aNode || !_children) return;
    auto it = std::find(_children.begin(), _children.end(), aNode);
    if (it == _children.end()) return;
    const auto index = static_cast<size_t>(it - _children.begin());
    // Closes the gap in the flags before EraseChild, while _children.size() still gives the old
    // count. Removing index 1 of 4 moves flags 2 and 3 down to 1 and 2.
    std::copy(_activeList + index + 1, _activeList + _children.size(), _activeList + index);
    EraseChild(index);
}

void ParallelBase::AdoptChildren(BTNode** children, uint32_t count, uint8_t* flags) {
    BTNode::AdoptChildren(children, count, flags);
    if (_flagCapacity != 0) std::allocator<uint8_t>().deallocate(_activeList, _flagCapacity);
    _flagCapacity = 0;
    _activeList = flags;
    std::fill(flags, flags + count, uint8_t{0});
}

BTResult ParallelBase::TickUntil(BTResult stop) {
    bool anyRunning = false;
    const size_t count = _children.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        const BTResult r = _children[i]->Tick();
        if (r == stop) return stop;
        anyRunning = anyRunning || r == BTResult::Running;
    }
    // With stop set to Failure, results Success then Running give Running. With no flagged child
    // the result is Success.
    return anyRunning ? BTResult::Running : BTResult::Success;
}

BTResult Parallel_Endless::Tick() {
    const size_t count = _children.size();
    for (size_t i = 0; i < count; ++i)
        if (_activeList[i]) _children[i]->Tick();
    return BTResult::Running;
}

BTResult Parallel_UntilOneFailed::Tick() { return TickUntil(BTResult::Failure); }

BTResult Parallel_UntilOneFinish::Tick() {
    const size_t count = _children.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        const BTResult r = _children[i]->Tick();
        if (r != BTResult::Running) return r;
    }
    return BTResult::Running;
}

BTResult Parallel_UntilOneSuccess::Tick() { return TickUntil(BTResult::Success); }

}  // namespace BT
