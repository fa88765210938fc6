/*
 * Runs children in order, moving on by at most one child per tick. While a child is active,
 * evaluation asks only that child; otherwise it asks the first one. A false answer from the active
 * child abandons the sequence.
 */
#include "game/bt/composites/Sequence.h"

namespace BT {

bool Sequence::DoEvaluate() {
    if (_activeChild) {
        if (_activeChild->Evaluate()) return true;
        _activeChild->Clear();
        Reset();
        return false;
    }
    if (_children.empty()) return false;
    return _children[0]->Evaluate();
}

BTResult Sequence::Tick() {
    if (_children.empty()) return BTResult::Failure;
    if (!_activeChild) {
        _activeIndex = 0;
        _activeChild = _children[0];
    }
    switch (_activeChild->Tick()) {
        case BTResult::Failure:
            _activeChild->Clear();
            Reset();
            return BTResult::Failure;
        case BTResult::Success: {
            ++_activeIndex;
            _activeChild->Clear();
            // With three children, success of the first makes the index 1 and returns Running, and
            // the second child is first ticked on the next Tick. Success of the third makes it 3
            // and ends the sequence.
            if (_activeIndex < static_cast<int32_t>(_children.size())) {
                _activeChild = _children[static_cast<size_t>(_activeIndex)];
                return BTResult::Running;
            }
            Reset();
            return BTResult::Success;
        }
        case BTResult::Running:
            break;
    }
    return BTResult::Running;
}

void Sequence::Clear() {
    Reset();
    BTNode::Clear();
}

}  // namespace BT
