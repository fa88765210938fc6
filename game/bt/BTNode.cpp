#include "game/bt/BTNode.h"

#include <algorithm>

namespace BT {

void BTNode::Activate(Blackboard& blackboard) {
    if (_activated) return;
    _blackboard = &blackboard;
    Init();
    if (_children)
        for (BTNode* child : *_children) child->Activate(blackboard);
    _activated = true;
}

void BTNode::Clear() {
    if (!_children) return;
    for (BTNode* child : *_children) child->Clear();
}

void BTNode::AddChild(BTNode* aNode) {
    if (!_children) _children.emplace();
    if (aNode) _children->push_back(aNode);
}

void BTNode::RemoveChild(BTNode* aNode) {
    if (!aNode || !_children) return;
    auto it = std::find(_children->begin(), _children->end(), aNode);
    if (it != _children->end()) _children->erase(it);
}

}  // namespace BT
