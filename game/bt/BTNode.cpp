#include "game/bt/BTNode.h"

#include <algorithm>
#include <memory>

namespace BT {

namespace {

// The list of a node that was given no child yet, only a null one: present and empty.
struct EmptyList {
    ChildList::Head Head{0, 0};
    BTNode* First = nullptr;
};
// Shared by lists that are present but were given nothing yet. It stays unwritten, because Append
// sees Capacity 0 and switches to a heap block before counting.
EmptyList gEmptyList;

// The count takes one child slot where pointers are 64 bits wide, two where they are 32.
// NOLINTBEGIN(bugprone-sizeof-expression): a child slot holds a pointer; its size is meant
constexpr size_t kHeadSlots = sizeof(ChildList::Head) / sizeof(BTNode*);
static_assert(kHeadSlots * sizeof(BTNode*) == sizeof(ChildList::Head), "the count fills whole child slots");
// NOLINTEND(bugprone-sizeof-expression)

}  // namespace

void ChildList::MarkPresent() {
    if (!_data) _data = &gEmptyList.First;
}

void ChildList::Append(BTNode* node) {
    MarkPresent();
    const Head head = GetHead();
    if (head.Size >= head.Capacity) {  // full, or borrowed storage
        const uint32_t capacity = std::max<uint32_t>(4, head.Size * 2);
        // Slots more at the front, for the count.
        BTNode** block = std::allocator<BTNode*>().allocate(capacity + kHeadSlots);
        BTNode** grown = block + kHeadSlots;
        std::copy(_data, _data + head.Size, grown);
        Release();
        _data = grown;
        std::construct_at(&GetHead(), Head{head.Size, capacity});
    }
    Head& h = GetHead();
    _data[h.Size++] = node;
}

void ChildList::Erase(size_t i) {
    Head& h = GetHead();
    std::copy(_data + i + 1, _data + h.Size, _data + i);
    --h.Size;
}

void ChildList::Borrow(BTNode** storage, uint32_t count) {
    Release();
    _data = storage;
    std::construct_at(&GetHead(), Head{count, 0});
}

void ChildList::Release() {
    if (_data && GetHead().Capacity != 0)
        std::allocator<BTNode*>().deallocate(_data - kHeadSlots, GetHead().Capacity + kHeadSlots);
    _data = nullptr;
}

void BTNode::Activate(Blackboard& blackboard) {
    if (_activated) return;
    _blackboard = &blackboard;
    Init();
    for (BTNode* child : _children) child->Activate(blackboard);
    // Set last, so Evaluate answers false until the whole subtree is set up.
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
