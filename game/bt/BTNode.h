#pragma once
// Base of every behaviour-tree node. A tree update has two phases, always in this order:
//   1. evaluation: DoEvaluate runs top-down along the path of nodes that are to run, deciding
//      whether each may run now and letting composites choose and preempt children;
//   2. tick: Tick runs top-down along the chosen path and returns a result.
// Nodes are owned by their tree (BTTree); child lists hold plain pointers that never outlive it.
// Parents always ask a child through Evaluate(), which answers false for a node that was never
// activated.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/bt/BTResult.h"

namespace BT {

class Blackboard;
class BTNode;
class BTTreeManager;

// A node's children in order. A tree built from an asset keeps every child list in the tree's own
// block; a node assembled in code grows its list on the heap. Reads like the list it replaces: it
// tests false while no child was ever added, and `list->size()`, `(*list)[i]` and range loops work.
// One pointer wide: the count sits just before the children, on the line they are read from.
class ChildList {
public:
    // What precedes the children in their storage.
    struct Head {
        uint32_t Size;
        uint32_t Capacity;  // of a heap block; 0 while the storage is borrowed
    };

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    ~ChildList() { Release(); }

    explicit operator bool() const { return _data != nullptr; }
    const ChildList* operator->() const { return this; }
    const ChildList& operator*() const { return *this; }

    size_t size() const { return _data ? GetHead().Size : 0; }
    bool empty() const { return size() == 0; }
    BTNode* operator[](size_t i) const { return _data[i]; }
    BTNode* const* begin() const { return _data; }
    BTNode* const* end() const { return _data + size(); }

    friend bool operator==(const ChildList& list, const std::vector<BTNode*>& other) {
        if (list.size() != other.size()) return false;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] != other[i]) return false;
        return true;
    }

private:
    friend class BTNode;
    Head& GetHead() const {
        return *reinterpret_cast<Head*>(reinterpret_cast<std::byte*>(_data) - sizeof(Head));
    }
    // Makes the list present (and empty) when it is absent.
    void MarkPresent();
    // Appends, moving the list to a larger heap block when it is full.
    void Append(BTNode* node);
    // Removes the entry at i, keeping the order.
    void Erase(size_t i);
    // Uses `count` slots of storage the caller owns and keeps alive (filled by the caller), with
    // sizeof(Head) bytes of it right before them.
    void Borrow(BTNode** storage, uint32_t count);
    void Release();

    BTNode** _data = nullptr;  // null while absent
};

class BTNode : public Engine::Object {
public:
    ~BTNode() override = default;

    // Absent (nullptr) while no child was ever added; otherwise the children in order of addition.
    const ChildList* children() const { return _children ? &_children : nullptr; }
    size_t ChildCount() const { return _children.size(); }
    bool IsActivated() const { return _activated; }
    Blackboard* GetBlackboard() const { return _blackboard; }

    // A hook run once, during activation, before the children are activated.
    virtual void Init() {}
    // Once per tree, on the root: stores the blackboard, runs Init, activates every child in order.
    // Does nothing on a node that is already activated.
    virtual void Activate(Blackboard& blackboard);
    virtual bool DoEvaluate() { return true; }
    virtual BTResult Tick() { return BTResult::Running; }
    // Aborts the subtree and returns it to its idle state. The base clears every child in order.
    virtual void Clear();
    // Creates the child list on first use; a null node is not appended.
    virtual void AddChild(BTNode* aNode);
    // Removes the first occurrence of the node.
    virtual void RemoveChild(BTNode* aNode);

    bool Evaluate() { return _activated && DoEvaluate(); }

protected:
    BTNode() = default;

    // The tree builder hands a node all its children at once, in storage of the tree's block:
    // `children` holds `count` nodes; `flags`, one byte per child, is given to the parallels only.
    virtual void AdoptChildren(BTNode** children, uint32_t count, uint8_t* flags);
    void EraseChild(size_t index) { _children.Erase(index); }

    // First, so that it fills the space the base leaves after its own fields.
    bool _activated = false;
    // Set once at assembly; evaluation and ticking only read it.
    ChildList _children;
    Blackboard* _blackboard = nullptr;

private:
    friend class BTTreeManager;
};

}  // namespace BT
