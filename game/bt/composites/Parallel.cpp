#include "game/bt/composites/Parallel.h"

#include <algorithm>

namespace BT {

bool ParallelBase::DoEvaluate() {
    if (!_children) return false;
    bool any = false;
    const size_t count = _children->size();
    for (size_t i = 0; i < count; ++i) {
        const bool on = (*_children)[i]->Evaluate();
        _activeList[i] = on ? 1 : 0;
        any = any || on;
    }
    return any;
}

void ParallelBase::AddChild(BTNode* aNode) {
    BTNode::AddChild(aNode);
    if (aNode) _activeList.push_back(0);
}

void ParallelBase::RemoveChild(BTNode* aNode) {
    if (!aNode || !_children) return;
    auto it = std::find(_children->begin(), _children->end(), aNode);
    if (it == _children->end()) return;
    _activeList.erase(_activeList.begin() + (it - _children->begin()));
    _children->erase(it);
}

BTResult ParallelBase::TickUntil(BTResult stop) {
    bool anyRunning = false;
    const size_t count = _children ? _children->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        const BTResult r = (*_children)[i]->Tick();
        if (r == stop) return stop;
        anyRunning = anyRunning || r == BTResult::Running;
    }
    return anyRunning ? BTResult::Running : BTResult::Success;
}

BTResult Parallel_Endless::Tick() {
    if (!_children) return BTResult::Running;
    const size_t count = _children->size();
    for (size_t i = 0; i < count; ++i)
        if (_activeList[i]) (*_children)[i]->Tick();
    return BTResult::Running;
}

BTResult Parallel_UntilOneFailed::Tick() { return TickUntil(BTResult::Failure); }

BTResult Parallel_UntilOneFinish::Tick() {
    const size_t count = _children ? _children->size() : 0;
    for (size_t i = 0; i < count; ++i) {
        if (!_activeList[i]) continue;
        const BTResult r = (*_children)[i]->Tick();
        if (r != BTResult::Running) return r;
    }
    return BTResult::Running;
}

BTResult Parallel_UntilOneSuccess::Tick() { return TickUntil(BTResult::Success); }

}  // namespace BT
