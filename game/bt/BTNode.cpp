#include "game/bt/BTNode.h"

#include <algorithm>
#include <memory>

namespace BT {

void ChildList::Append(BTNode* node) {
    _present = 1;
    if (_size >= _capacity) {  // full, or borrowed storage
        const uint32_t capacity = std::max<uint32_t>(4, _size * 2);
        BTNode** grown = std::allocator<BTNode*>().allocate(capacity);
        std::copy(_data, _data + _size, grown);
        const uint32_t size = _size;
        Release();
        _data = grown;
        _size = size;
        _capacity = capacity;
        _present = 1;
    }
    _data[_size++] = node;
}

void ChildList::Erase(size_t i) {
    std::copy(_data + i + 1, _data + _size, _data + i);
    --_size;
}

void ChildList::Borrow(BTNode** storage, uint32_t count) {
    Release();
    _data = storage;
    _size = count;
    _present = 1;
}

void ChildList::Release() {
    if (_capacity != 0) std::allocator<BTNode*>().deallocate(_data, _capacity);
    _data = nullptr;
    _size = 0;
    _capacity = 0;
}

void BTNode::Activate(Blackboard& blackboard) {
    if (_activated) return;
    _blackboard = &blackboard;
    Init();
    for (BTNode* child : _children) child->Activate(blackboard);
    _activated = true;
}

void BTNode::Clear() {
    for (BTNode* child : _children) child->Clear();
}

void BTNode::AddChild(BTNode* aNode) {
    _children.MarkPresent();
    if (aNode) _children.Append(aNode);
}

void BTNode::RemoveChild(BTNode* aNode) {
    if (!aNode || !_children) return;
    auto it = std::find(_children.begin(), _children.end(), aNode);
    if (it != _children.end()) _children.Erase(static_cast<size_t>(it - _children.begin()));
}

void BTNode::AdoptChildren(BTNode** children, uint32_t count, uint8_t* /*flags*/) {
    _children.Borrow(children, count);
}

}  // namespace BT
