/*
 * Steps an action through its two states, with Exit run by Tick when Execute finishes or by Clear
 * when the action is aborted midway.
 */
#include "game/bt/ActionBase.h"

#include "game/bt/BTDebug.h"

namespace BT {

BTResult ActionBase::Tick() {
    if (_status == BTActionStatus::Ready) {
        Enter();
        _status = BTActionStatus::Running;
    }
    const BTResult r = Execute();
    if (r == BTResult::Running) return BTResult::Running;
    Exit();
    _status = BTActionStatus::Ready;
    return r;
}

void ActionBase::Clear() {
    // A Ready action has nothing to exit, so a repeated Clear does nothing.
    if (_status == BTActionStatus::Ready) return;
    Exit();
    _status = BTActionStatus::Ready;
}

void ActionBase::AddChild(BTNode* /*aNode*/) {
    BTDebug::LogError("[BTAction] Cannot add a node into BTAction.");
}

void ActionBase::RemoveChild(BTNode* /*aNode*/) {
    BTDebug::LogError("[BTAction] Cannot remove a node into BTAction.");
}

void ActionBase::AdoptChildren(BTNode** children, uint32_t count, uint8_t* /*flags*/) {
    // The storage is not borrowed, so the child list stays absent.
    for (uint32_t i = 0; i < count; ++i) AddChild(children[i]);
}

}  // namespace BT
