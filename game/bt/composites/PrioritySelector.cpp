/*
 * Keeps one active child, chosen by DoEvaluate and ticked by Tick, so a tick without a successful
 * evaluation before it fails. The pointer and its index change together, and a child that loses
 * its place is cleared first.
 */
#include "game/bt/composites/PrioritySelector.h"

namespace BT {

bool PrioritySelectorBase::DoEvaluate() {
    const auto count = static_cast<int32_t>(_children.size());
    for (int32_t i = 0; i < count; ++i) {
        BTNode* child = _children[static_cast<size_t>(i)];
        if (!child->Evaluate()) continue;
        // If child 2 was active and child 0 now evaluates true, child 2 is cleared before child 0
        // takes over.
        if (_activeChild && _activeChild != child) _activeChild->Clear();
        _activeChild = child;
        _activeChildIndex = i;
        return true;
    }
    if (_activeChild) _activeChild->Clear();
    _activeChildIndex = 0;
    _activeChild = nullptr;
    return false;
}

BTResult PrioritySelectorBase::Tick() {
    if (!_activeChild) return BTResult::Failure;
    const BTResult r = _activeChild->Tick();
    if (r != BTResult::Failure) return r;
    // Of three children, a failure at index 0 or 1 gives Running and one at index 2 gives Failure.
    const bool last = _activeChildIndex + 1 == static_cast<int32_t>(_children.size());
    return last ? BTResult::Failure : BTResult::Running;
}

void PrioritySelectorBase::Clear() {
    if (!_activeChild) return;
    _activeChild->Clear();
    _activeChildIndex = 0;
    _activeChild = nullptr;
}

}  // namespace BT
